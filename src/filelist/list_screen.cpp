/*
 * Paints the fixed parts of the main screen around the list from the settings, the list model and
 * the current drive and directory. The drawing methods read the present values and write at fixed
 * positions, so calling one again refreshes its part. drawListHeader runs the menu bar, free space
 * and status line together, while the frame and the title row are drawn separately. The root label
 * also changes the list model, so the header belongs after the page has been filled.
 */
#include "filelist/list_screen.h"

#include <algorithm>

#include "filelist/list_model.h"
#include "screen/menu_bar.h"
#include "screen/number_text.h"
#include "screen/text_screen.h"
#include "settings/settings_record.h"

namespace qv {

namespace {

constexpr int kTitleCol = 1;
constexpr int kPathCol = 22;
constexpr int kPathLastCol = 78;
constexpr int kJunctionCol = 38;
constexpr std::uint8_t kJunction = 0xCB;
constexpr int kFreeLeft = 65, kFreeRight = 78, kFreeCol = 69;
constexpr int kMarginsLabelCol = 3;
constexpr int kLeftMarginCol = 3, kRightMarginCol = 9, kMarginRow = 3;
constexpr int kStatusRow = 24;
constexpr int kPmodeCol = 12, kHeaderCol = 22, kBoxTextCol = 43, kBoxBarCol = 68;
constexpr std::uint8_t kVertical = 0xBA;

// The value columns above point into the gaps of this text: column 12 after "Pmode:", columns 22
// to 26 after "Header:". The blank behind each \xBA also ends the escape, which would otherwise
// take in a following hex digit.
const std::string kStatusText = "INS\xBA Pmode:  \xBA Header:     \xBA All Tag Tog \xBA";

struct Indicator {
    int col;
    std::uint8_t ch;
};

// Writes number text into a string instead of the screen.
class StringSink : public TextSink {
public:
    void put(std::uint8_t ch) override { text.push_back(static_cast<char>(ch)); }
    bool forPrint() const override { return false; }
    std::string text;
};

std::string decimalText(std::uint32_t value, int width) {
    // A crafted settings file may hold values wider than the field.
    std::uint32_t limit = 1;
    for (int i = 0; i < width; ++i) {
        limit *= 10;
    }
    StringSink sink;
    // Width 2 gives a limit of 100, so 120 is shown as 99. The cast cuts values above 65535; the
    // margins passed in are 16-bit and fit.
    formatDecimal(static_cast<std::uint16_t>(std::min<std::uint32_t>(value, limit - 1)), width,
                  false, sink);
    return sink.text;
}

}  // namespace

// The text has eight positions in both forms: here five for the digits and three for the unit.
// Units are decimal and division drops the rest: 1,234,567,890 becomes 1,234,567, then 1234, shown
// as " 1234 MB". The smallest value to get here, 100,000,000, gives 100,000 and is divided once
// more to "  100 MB".
std::string sizeText8(std::uint64_t bytes) {
    constexpr std::uint64_t kLongLimit = 100'000'000;
    if (bytes < kLongLimit) {
        StringSink sink;
        formatLong(static_cast<std::uint32_t>(bytes), sink);
        return sink.text;
    }
    static constexpr const char* kUnits[] = {" KB", " MB", " GB", " TB", " PB", " EB"};
    std::uint64_t value = bytes / 1000;
    std::size_t unit = 0;
    while (value > 99'999 && unit + 1 < std::size(kUnits)) {
        value /= 1000;
        ++unit;
    }
    std::string digits = std::to_string(value);
    return std::string(5 - std::min<std::size_t>(digits.size(), 5), ' ') + digits + kUnits[unit];
}

ListScreen::ListScreen(ListModel& model, SettingsRecord& settings, TextScreen& screen,
                       DosFiles& files)
    : model_(model), settings_(settings), screen_(screen), files_(files) {}

std::uint8_t ListScreen::indicatorAttr(bool on) const {
    return on ? settings_.cursor() : settings_.highlite();
}

void ListScreen::drawFrame() {
    // The screen's frame drawing works from its shared window box and colour, so both are lent and
    // put back. The box names columns before rows, unlike fillRect.
    const WindowBox saved = screen_.windowBox;
    const std::uint8_t savedAttr = screen_.currentAttr;
    screen_.windowBox = WindowBox{0, 0, 79, 2};
    screen_.currentAttr = settings_.normal();
    screen_.drawFrame();
    screen_.windowBox = saved;
    screen_.currentAttr = savedAttr;
}

bool ListScreen::inRoot() {
    std::string dir;
    // A directory that cannot be read counts as the root, so no root label is drawn then.
    return !files_.currentDirectory(0, dir) || dir.empty();
}

std::string ListScreen::currentPathText() {
    std::string dir;
    if (!files_.currentDirectory(0, dir)) {
        dir.clear();
    }
    std::string text;
    // The clamp keeps the letter within A to Z; drive 2 gives "C". If the directory cannot be
    // read, the text is just "C:\".
    text += static_cast<char>('A' + std::clamp(files_.currentDrive(), 0, 25));
    text += ":\\";
    text += dir;
    return text;
}

void ListScreen::drawTitle() {
    // "Copies:" blanks the frame's corner with the title: both come back.
    screen_.moveTo(0, 0);
    screen_.writeCell(kFrameTopLeft, settings_.normal());
    screen_.putStringAt(0, kTitleCol, kProductTitle, settings_.mark());
}

void ListScreen::drawTitleRow() {
    drawTitle();
    // The junction goes before the path: a path of more than 16 characters runs over column 38 and
    // has to cover it.
    screen_.moveTo(0, kJunctionCol);
    screen_.writeCell(kJunction, settings_.normal());
    // A deep path would run past the frame: keep its drive and its last part.
    std::string path = currentPathText();
    // Columns 22 to 78 leave 57 cells. A longer path keeps 3 characters for the drive, 3 dots and
    // its last 51 characters, which is 57 again.
    const std::size_t room = static_cast<std::size_t>(kPathLastCol - kPathCol + 1);
    if (path.size() > room) {
        path = path.substr(0, 3) + "..." + path.substr(path.size() - (room - 6));
    }
    // Byte values below 32 never reach the screen as such: names are DOS names.
    screen_.putStringAt(0, kPathCol, path, settings_.mark());
}

void ListScreen::drawFreeSpace() {
    std::uint64_t bytes = 0;
    // A failed query is shown as zero bytes free.
    if (!files_.freeSpace(0, bytes)) {
        bytes = 0;
    }
    screen_.fillRect(1, kFreeLeft, 1, kFreeRight, settings_.highlite());
    screen_.putStringAt(1, kFreeCol, sizeText8(bytes), settings_.mark());
}

void ListScreen::drawMenuBar() {
    MenuBar{}.draw(screen_, settings_);
    // The label lies on the menu bar's row, so it is written after the bar.
    screen_.putStringAt(2, kMarginsLabelCol, ":Margins:", settings_.today());
    drawMargins();
}

void ListScreen::drawMargins() {
    // The margins shown are those of the mode in force, and the colour tells which: HIGHLITE for
    // compressed, NORMAL otherwise.
    const bool compressed = settings_.compressOn() != 0;
    const std::uint16_t left = compressed ? settings_.compressLeftMargin() : settings_.leftMargin();
    const std::uint16_t right =
        compressed ? settings_.compressRightMargin() : settings_.rightMargin();
    const std::uint8_t a = compressed ? settings_.highlite() : settings_.normal();
    screen_.putStringAt(kMarginRow, kLeftMarginCol, decimalText(left, 2), a);
    screen_.putStringAt(kMarginRow, kRightMarginCol, decimalText(right, 5), a);
}

void ListScreen::drawBoxGraphicsText() {
    // Both texts are 25 characters long, so either one covers the other fully, up to the bar in
    // column 68.
    const char* text =
        settings_.boxTranslation() != 0 ? "User Defined Box Graphics" : "IBM Box Graphics         ";
    screen_.putStringAt(kStatusRow, kBoxTextCol, text, settings_.highlite());
    screen_.moveTo(kStatusRow, kBoxBarCol);
    screen_.writeCell(kVertical, settings_.highlite());
}

void ListScreen::drawIndicators() {
    // The two arrays are matched by position, so an indicator added or moved in one needs the same
    // change in the other. Blink is read from the top bit of the cursor colour, and sound is on
    // when soundOff is zero.
    const Indicator indicators[] = {
        {kStatusBlinkCol, 0x0F},      {kStatusSoundCol, 0x0E},  {kStatusAutoTagCol, 0x11},
        {kStatusLineNumbersCol, '#'}, {kStatusFilterCol, 0x15},
    };
    const bool on[] = {
        (settings_.cursor() & 0x80) != 0,    settings_.soundOff() == 0,
        settings_.autoTagAdvance() != 0,     settings_.lineNumbers() != 0,
        settings_.filterControlChars() != 0,
    };
    for (std::size_t i = 0; i < std::size(indicators); ++i) {
        screen_.moveTo(kStatusRow, indicators[i].col);
        screen_.writeCell(indicators[i].ch, indicatorAttr(on[i]));
    }
}

void ListScreen::drawStatusLine() {
    const std::uint8_t h = settings_.highlite();
    // The fill wipes the whole row, so the box text and the indicators have to be drawn again
    // after it.
    screen_.fillRect(kStatusRow, 0, kStatusRow, 79, h);
    screen_.putStringAt(kStatusRow, 0, kStatusText, h);
    // A stored pmode above 3 is shown as 0; the setting itself is not changed.
    const std::uint8_t pmode = settings_.pmode() <= 3 ? settings_.pmode() : 0;
    screen_.moveTo(kStatusRow, kPmodeCol);
    screen_.writeCell(static_cast<std::uint8_t>('0' + pmode), h);
    screen_.putStringAt(kStatusRow, kHeaderCol, settings_.headerOff() == 0 ? " ON  " : " OFF ", h);
    drawBoxGraphicsText();
    drawIndicators();
}

void ListScreen::drawPageDnLabel() {
    screen_.putStringAt(4, 1, kPageDnLabel, settings_.mark());
}

void ListScreen::drawRootLabel() {
    // The model takes the label too, so a later repaint of the slot shows it again instead of the
    // entry's name.
    model_.coverFirstSlot(kRootLabel);
    screen_.putStringAt(5, 1, kRootLabel, settings_.highlite());
}

void ListScreen::drawListHeader() {
    drawMenuBar();
    drawFreeSpace();
    // On later pages the first slot holds an ordinary entry, which the label must not cover.
    if (model_.onFirstPage() && !inRoot()) {
        drawRootLabel();
    }
    drawStatusLine();
    if (model_.showsPageDnLabel()) {
        drawPageDnLabel();
    }
}

}  // namespace qv
