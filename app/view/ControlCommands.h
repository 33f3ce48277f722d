#pragma once
// Commands that other programs (end-to-end tests, support tools) post to the main window's
// "TView3Dfrm" port: press a control or menu item named by the hash of its name (for lists, the
// item to choose goes in lParam) — a button is clicked, a menu item triggered, a check box clicked,
// a list item chosen, as a user would, through the control's own handlers; the same in an open
// dialog; type into a control; or write a position into the position boxes; or press and release
// keys and mouse buttons in the 3D view.

#include <cstdint>
#include <string_view>

namespace velmara {

constexpr std::uint32_t PressMessage = 0x8000 + 1;           // WM_APP + 1: (name hash, list item or −1)
inline constexpr std::uint32_t SetPositionMessage = 1024 + 201;  // WM_USER + 201: (µ° latitude, µ° longitude)
// Writes one "state" line into the error log: position, "Follow Boat", lamps, the GPS hint and
// the depth unit, for a program that watches this one from outside.
inline constexpr std::uint32_t ReportStateMessage = 0x8000 + 2;  // WM_APP + 2

// A key pressed (lParam 1) or released (lParam 0) in the 3D view, wParam the Qt key code: the view
// takes the focus as a click would give it, then gets the key as from the keyboard.
inline constexpr std::uint32_t KeyMessage = 0x8000 + 3;  // WM_APP + 3

// A mouse button pressed (lParam 1) or released (lParam 0) in the middle of the 3D view, wParam
// the Qt button: the view takes the focus and gets the button as from the mouse.
inline constexpr std::uint32_t MouseButtonMessage = 0x8000 + 4;  // WM_APP + 4

// Moves boat and chart to a position, as the map-view tools do (MapUpdate): wParam the latitude
// in millionths of a degree; lParam the longitude in millionths of a degree in its low 32 bits
// (two's complement) and the heading in tenths of a degree in its high 32 bits.
inline constexpr std::uint32_t MapUpdateMessage = 0x8000 + 5;  // WM_APP + 5
constexpr std::int64_t MapUpdateLParam(double longitude, double heading) {
  const auto lon = static_cast<std::uint32_t>(static_cast<std::int32_t>(longitude * 1e6));
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(heading * 10.0)) << 32) | lon);
}
constexpr double MapUpdateLongitude(std::int64_t lParam) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(lParam) & 0xFFFFFFFFu)) * 1e-6;
}
constexpr double MapUpdateHeading(std::int64_t lParam) { return static_cast<double>(static_cast<std::uint64_t>(lParam) >> 32) / 10.0; }

// A mouse event at a pixel of the 3D view, counted from its top-left corner, as from the mouse:
// wParam MousePoint(x, y), lParam MouseAction(kind, Qt button, Shift/Ctrl). The view takes the
// focus as a click would give it; the event goes through the view's own handlers. A double click
// comes after a press and a release of the same button, as from the mouse.
inline constexpr std::uint32_t MouseMessage = 0x8000 + 6;  // WM_APP + 6
enum class TMouseKind : int { Press = 0, Move = 1, Release = 2, DoubleClick = 3 };
inline constexpr int MouseShift = 1, MouseCtrl = 2;
constexpr std::int64_t MousePoint(int x, int y) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32) | static_cast<std::uint32_t>(x));
}
constexpr int MousePointX(std::int64_t wParam) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(wParam) & 0xFFFFFFFFu); }
constexpr int MousePointY(std::int64_t wParam) { return static_cast<std::int32_t>(static_cast<std::uint64_t>(wParam) >> 32); }
constexpr std::int64_t MouseAction(TMouseKind kind, int button, int modifiers) {
  return static_cast<std::int64_t>(kind) | (static_cast<std::int64_t>(button & 0xFFFF) << 8) | (static_cast<std::int64_t>(modifiers & 0xFF) << 24);
}
constexpr TMouseKind MouseActionKind(std::int64_t lParam) { return static_cast<TMouseKind>(lParam & 0xFF); }
constexpr int MouseActionButton(std::int64_t lParam) { return static_cast<int>((lParam >> 8) & 0xFFFF); }
constexpr int MouseActionModifiers(std::int64_t lParam) { return static_cast<int>((lParam >> 24) & 0xFF); }

// Presses a control of an open dialog, message box, tool window or pop-up menu (the modal one
// first), named by the hash of its objectName or of its caption without the "&" of its short cut:
// a button is clicked, a menu item triggered, a list item chosen (lParam, else −1), a slider or
// number box set to lParam, a page of a tab control shown.
inline constexpr std::uint32_t PressInDialogMessage = 0x8000 + 7;  // WM_APP + 7
// Types one character (lParam: its Unicode code point, or a Qt key code such as Key_Return) into a
// control named by the hash of its objectName, in an open window or the main window: the control
// takes the focus, then gets the key as from the keyboard.
inline constexpr std::uint32_t TypeMessage = 0x8000 + 8;  // WM_APP + 8
// Sets a box named by the hash of its objectName, in an open window or the main window, to the
// number lParam: a number box takes the value, a text box the number's text as if typed and
// finished with Enter. Runs after presses sent before it.
inline constexpr std::uint32_t SetValueMessage = 0x8000 + 9;  // WM_APP + 9

// Where the mouse messages that follow go: wParam the hash of the objectName of a control of an
// open dialog or tool window (such as a picture to click on), or 0 for the 3D view again. A
// control that is gone by the time a mouse message comes sends it to the 3D view.
inline constexpr std::uint32_t MouseTargetMessage = 0x8000 + 10;  // WM_APP + 10

// 64-bit FNV-1a of a control's name: the press message's wParam.
constexpr std::int64_t ControlNameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return static_cast<std::int64_t>(hash);
}

}  // namespace velmara
