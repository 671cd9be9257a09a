#pragma once

// What the command writes, without the weight of the standard streams: to a
// string, or to a stream of the system.

#include <charconv>
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

namespace qor::cli {

// The integer types written in digits: a char is written as itself, and a bool is no number.
template <typename Value>
concept WrittenInDigits =
    std::integral<Value> && !std::same_as<Value, char> && !std::same_as<Value, bool>;

class TextOutput {
public:
    TextOutput() = default;
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;
    virtual ~TextOutput() = default;

    TextOutput& operator<<(std::string_view text)
    {
        put(text);
        return *this;
    }
    TextOutput& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOutput& operator<<(const std::string& text) { return *this << std::string_view(text); }
    TextOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }

    template <WrittenInDigits Number>
    TextOutput& operator<<(Number number)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }

    // Whether everything written so far has arrived; errno tells why not.
    virtual bool flush() { return true; }
    // Whether a write has failed already.
    virtual bool failed() const { return false; }

protected:
    virtual void put(std::string_view text) = 0;
};

// Collects the text.
class StringOutput : public TextOutput {
public:
    const std::string& text() const { return text_; }

private:
    void put(std::string_view text) override { text_.append(text); }

    std::string text_;
};

// Hands the text on to a C stream, standard output or error.
class FileOutput : public TextOutput {
public:
    explicit FileOutput(std::FILE* file) : file_(file) {}

    bool flush() override { return std::fflush(file_) == 0 && !failed(); }
    bool failed() const override { return shortWrite_ || std::ferror(file_) != 0; }

private:
    void put(std::string_view text) override
    {
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) shortWrite_ = true;
    }

    std::FILE* file_;
    bool shortWrite_ = false;
};

}  // namespace qor::cli
