// The 80 x 25 text screen: current position and attribute, the current
// rectangle (windowBox), marked-up strings, clears, frames and the stack of
// saved rectangles behind every pop-up.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/video.h"

namespace qv {

class SettingsRecord;
class Mouse;

struct WindowBox {
    std::uint8_t left = 0;
    std::uint8_t top = 0;
    std::uint8_t right = 79;
    std::uint8_t bottom = 24;
};

// Saved rectangles, newest last, in a fixed 8,800-byte area: each a 6-byte
// header (left, top, right, bottom, next) followed by its cells.
class WindowStack {
public:
    static constexpr std::size_t kAreaSize = 8800;

    // Saves the cells of box; false (nothing saved) when it does not fit.
    bool push(const WindowBox& box, const VideoBuffer& video);
    // Puts the newest entry's cells back, returns its box; false when empty.
    bool pop(WindowBox& box, VideoBuffer& video);
    bool empty() const;
    std::size_t bytesUsed() const;  // entries plus the free entry's header
    std::size_t depth() const;      // open entries
    // Whether a box of this size would fit now.
    bool fits(const WindowBox& box) const;

private:
    static std::size_t boxBytes(const WindowBox& box);
    std::size_t freeEntry() const;
    std::uint16_t wordAt(std::size_t at) const;
    void setWordAt(std::size_t at, std::uint16_t v);
    std::array<std::uint8_t, kAreaSize> area_{};
};

// Frame characters (double line).
inline constexpr std::uint8_t kFrameTopLeft = 201, kFrameTopRight = 187, kFrameBottomLeft = 200,
                              kFrameBottomRight = 188, kFrameVertical = 186, kFrameHorizontal = 205;

// Markup: byte 13 = next row at windowBox.left; byte 1 = next byte is a hot
// letter in HIGHLITE.
inline constexpr char kMarkNewline = '\r';
inline constexpr char kMarkHot = '\x01';

class TextScreen {
public:
    TextScreen(Video& video, SettingsRecord& settings, Mouse& mouse);

    // The drawing state: callers set it directly before they draw.
    int cursorRow = 0;
    int cursorCol = 0;
    std::uint8_t currentAttr = 0x07;
    WindowBox windowBox{};
    bool transparentSpaces = false;
    std::uint8_t bannerFill = 222;

    bool colorDisplay() const;

    void moveTo(int row, int col);
    // Writes at the output position and moves it on; the cursor stays.
    void putChar(std::uint8_t ch);
    // putChar, then the cursor follows the output position (one column on,
    // past column 79 to the next row): how number and date fields are written.
    void putCharAdvance(std::uint8_t ch);
    // As putCharAdvance, but the cell keeps its attribute (console output).
    void putConsoleChar(std::uint8_t ch);
    // Text ends at a NUL byte or at the end of the view.
    void putString(std::string_view text);
    void putBanner(std::string_view text);
    void clearWindow();
    void clearScreen();
    bool openWindow();
    bool closeWindow();
    void drawFrame();
    void paintBar(std::uint8_t attribute);
    Cell readCell() const;
    void writeCell(std::uint8_t ch, std::uint8_t attribute);
    enum class ScrollDirection { up, down };
    // Moves rows 0 to lastRow by one row; the row that comes free is blanked in
    // currentAttr and the rows below lastRow stay as they are.
    void scrollRows(ScrollDirection direction, int lastRow);
    void hideCursor();
    void showCursor();

    // Conveniences the screens share.
    void putStringAt(int row, int col, std::string_view text);
    // As above in attribute; currentAttr is unchanged afterwards.
    void putStringAt(int row, int col, std::string_view text, std::uint8_t attribute);
    // Clears rows top..bottom, columns left..right to attribute (windowBox kept).
    void fillRect(int top, int left, int bottom, int right, std::uint8_t attribute);
    // Sets windowBox and currentAttr, opens the window and frames it in frameAttr;
    // currentAttr is fillAttr afterwards. The frame is drawn even when the
    // stack is full (the box then stays until the screen is redrawn).
    bool openFramedWindow(int top, int left, int bottom, int right, std::uint8_t fillAttr,
                          std::uint8_t frameAttr);
    // A plain window (a shadow or a border) and over it a window framed in its
    // own attribute; the caller closes both.
    void openShadowedWindow(const WindowBox& shadow, std::uint8_t shadowAttr,
                            const WindowBox& window, std::uint8_t attr);
    Cell cellAt(int row, int col) const;

    VideoBuffer& video() { return video_.buffer(); }
    const VideoBuffer& video() const { return video_.buffer(); }
    const WindowStack& windowStack() const { return stack_; }
    int outputPosition() const { return outputPosition_; }

private:
    void putMarkedUp(std::string_view text, bool banner);
    void writeAt(int position, std::uint8_t ch, std::uint8_t attribute);
    void followOutput();
    void syncHardwareCursor();
    void fill(int top, int left, int bottom, int right, std::uint8_t attribute);
    int outputPosition_ = 0;
    Video& video_;
    SettingsRecord& settings_;
    Mouse& mouse_;
    WindowStack stack_;
};

}  // namespace qv
