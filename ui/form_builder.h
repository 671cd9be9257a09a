#pragma once

#include "window_rules/window_layout.h"

#include <QWidget>

#include <span>
#include <stdexcept>
#include <vector>

namespace qor::ui {

// A window's controls, made from its layout's rows: each of its row's kind,
// with the row's name, place, text, state, font, caption and Tab order, as a
// child of the window or of its panel. The window owns the widgets; this
// finds them by their rows' names, known at compile time.
class Form {
public:
    // Also gives the window the layout's caption and fixed client size.
    Form(QWidget& window, const layout::WindowLayout& layout);

    template <typename Widget = QWidget>
    Widget& get(layout::ControlIndex control) const
    {
        auto* widget = qobject_cast<Widget*>(controls_.at(control.index));
        if (!widget) throw std::logic_error("the control is of another kind");
        return *widget;
    }

private:
    void labelControls(std::span<const layout::ControlRow> rows);

    std::vector<QWidget*> controls_;  // by row
};

}  // namespace qor::ui
