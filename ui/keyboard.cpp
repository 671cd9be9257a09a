#include "ui/keyboard.h"

#include "ui/accessibility.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

#include <algorithm>

#include <memory>

namespace qor::ui {

namespace {

bool isEnter(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Hands Enter on the boxes it watches to their dialog.
class EnterToDialog : public QObject {
public:
    explicit EnterToDialog(QDialog& dialog) : dialog_(dialog) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (!isEnter(*event)) return false;
        if (event->type() == QEvent::KeyPress) QCoreApplication::sendEvent(&dialog_, event);
        return true;
    }

private:
    QDialog& dialog_;
};

// A letter with Alt is an access key, found or not: it types nothing into a
// field. AltGr, which types letters, comes without Alt, or with Ctrl too.
class AltTypesNothing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const Qt::KeyboardModifiers modifiers = key.modifiers();
        return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
               !key.text().isEmpty();
    }
};

// The wheel turns only the selector that has the focus, not one the pointer
// merely passes over.
class WheelNeedsFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus();
    }
};

// Styles draw a focus frame only once the keyboard has moved the focus.
class FocusShowingStyle : public QProxyStyle {
public:
    explicit FocusShowingStyle(QStyle* style) : QProxyStyle(style) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* frame = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        if (element != PE_FrameFocusRect || !frame) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        QStyleOptionFocusRect shown(*frame);
        shown.state |= State_KeyboardFocusChange;
        QProxyStyle::drawPrimitive(element, &shown, painter, widget);
    }

    // A push button's focus otherwise only colours its frame, as being the
    // default button does: it gets a focus frame inside.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(*option);
        frame.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
        drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
    }

    // A horizontal slider's tick marks in a colour that stands out from the
    // window in light and dark palettes alike, where the style's own fades
    // into a dark one.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || !slider || slider->orientation != Qt::Horizontal ||
            !(slider->subControls & SC_SliderTickmarks)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider bare(*slider);
        bare.subControls &= ~SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(control, &bare, painter, widget);
        drawTickMarks(*slider, *painter, widget);
    }

private:
    void drawTickMarks(const QStyleOptionSlider& slider, QPainter& painter,
                       const QWidget* widget) const
    {
        const int length = pixelMetric(PM_SliderLength, &slider, widget);
        const int tickSize = pixelMetric(PM_SliderTickmarkOffset, &slider, widget);
        const int interval =
            std::max(1, slider.tickInterval > 0 ? slider.tickInterval : slider.pageStep);
        const QRect& area = slider.rect;
        painter.save();
        painter.setPen(tickMarkColour(slider.palette));
        for (int value = slider.minimum; value <= slider.maximum; value += interval) {
            const int x = area.left() + length / 2 +
                          sliderPositionFromValue(slider.minimum, slider.maximum, value,
                                                  area.width() - length, slider.upsideDown);
            if (slider.tickPosition & QSlider::TicksBelow)
                painter.drawLine(x, area.bottom() - tickSize, x, area.bottom() - 1);
            if (slider.tickPosition & QSlider::TicksAbove)
                painter.drawLine(x, area.top() + 1, x, area.top() + tickSize);
        }
        painter.restore();
    }
};

}  // namespace

void useDialogKeyboard(QDialog& dialog)
{
    auto filter = std::make_unique<EnterToDialog>(dialog);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(button)) button->installEventFilter(filter.get());
    }
    filter.release()->setParent(&dialog);
    auto altFilter = std::make_unique<AltTypesNothing>();
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
        field->installEventFilter(altFilter.get());
    auto wheelFilter = std::make_unique<WheelNeedsFocus>();
    // A selector hands the keys it takes to its field without filters.
    for (QComboBox* selector : dialog.findChildren<QComboBox*>()) {
        selector->installEventFilter(altFilter.get());
        selector->setFocusPolicy(Qt::StrongFocus);
        selector->installEventFilter(wheelFilter.get());
    }
    altFilter.release()->setParent(&dialog);
    wheelFilter.release()->setParent(&dialog);
}

QStyle* showingFocus(QStyle* style) { return new FocusShowingStyle(style); }

}  // namespace qor::ui
