/*
 * Reads the man page named by QOR_MAN_PAGE, turns roff's escaped hyphens into plain ones, and
 * checks it against the command's own tables. Every entry of commandOptions() must have a matching
 * entry line, and the .TH title must carry CommandProgramName, Release and the month of
 * ReleaseDate. Both tests read through page(), so an option, release or date changed in the code
 * without the page fails here.
 */
#include "mission/command_options.h"
#include "mission/release.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace qor {
namespace {

// The page as man shows it: roff's "\-" is a plain hyphen there.
std::string page()
{
    std::string text = test::readFile(QOR_MAN_PAGE);
    // Each pass erases only the backslash of one "\-" and searches again from the start, so the
    // loop ends once no such pair is left.
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
    return text;
}

// Each option has an entry, under its other names too, with the name its value
// has in --help.
TEST(ManPage, DescribesEveryOptionWithItsValue)
{
    const std::string text = page();
    ASSERT_FALSE(text.empty()) << QOR_MAN_PAGE;
    for (const CommandOption& option : commandOptions()) {
        // .BI alternates bold name and italic value, .B sets a lone name, and .BR alternates bold
        // names with roman ", " between them; for other names A and name B without a value the
        // entry is .BR A ", " B on its own line.
        std::string entry = option.takesValue()         ? "\n.BI "
                            : option.otherNames.empty() ? "\n.B "
                                                        : "\n.BR ";
        for (const std::string_view name : option.otherNames) entry.append(name).append(" \", \" ");
        entry.append(option.name);
        if (option.takesValue()) entry.append(" \" ").append(option.valueName).append("\"");
        entry.append("\n");
        EXPECT_NE(text.find(entry), std::string::npos) << "no entry" << entry;
    }
}

// "December 2026" for 2026-12-16.
std::string monthOf(std::string_view date)
{
    static constexpr std::array<std::string_view, 12> months{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // The date is read as YYYY-MM-DD: for "2026-12-16" the month digits "12" pick months[11],
    // giving "December 2026". A month of 0 or above 12 makes at() throw and fails the test.
    const auto month = static_cast<std::size_t>(std::stoi(std::string(date.substr(5, 2))));
    return std::string(months.at(month - 1)) + " " + std::string(date.substr(0, 4));
}

TEST(ManPage, TitleCarriesTheReleaseAndItsDate)
{
    const std::string text = page();
    // With no newline find gives npos and substr keeps the whole text, so an empty or one-line
    // page still fails on ".TH " below.
    const std::string title = text.substr(0, text.find('\n'));
    EXPECT_TRUE(title.starts_with(".TH ")) << title;
    std::string product = "\"";
    product.append(CommandProgramName).append(" ").append(Release).append("\"");
    EXPECT_NE(title.find(product), std::string::npos) << title;
    std::string date = "\"";
    date.append(monthOf(ReleaseDate)).append("\"");
    EXPECT_NE(title.find(date), std::string::npos) << title;
}

}  // namespace
}  // namespace qor
