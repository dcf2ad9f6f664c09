// The colours of the question views. Colours are given as the framework's TColor values,
// 0x00BBGGRR (16764057 = 0xFFCC99 is red 153, green 204, blue 255); TColorToQColor converts
// them, so that every value appears once, as it is written in the designs.
#pragma once

#include <cstdint>

#include <QColor>

namespace kv {

inline QColor TColorToQColor(uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

namespace ViewColors {

inline constexpr uint32_t clBtnFace = 0xF0F0F0;  // the button face of the classic desktop
inline constexpr uint32_t clSilver = 0xC0C0C0;
inline constexpr uint32_t clWhite = 0xFFFFFF;
inline constexpr uint32_t clBlack = 0x000000;
inline constexpr uint32_t clNavy = 0x800000;
inline constexpr uint32_t clGreen = 0x008000;
inline constexpr uint32_t clGray = 0x808080;
inline constexpr uint32_t clMedGray = 0xA4A0A0;  // RGB 160, 160, 164
// The options area of the multiple-choice view.
inline constexpr uint32_t kAnswersBackground = 15263976;  // RGB 232, 232, 232
// An option the State contains.
inline constexpr uint32_t kChosenAnswer = 16764057;  // RGB 153, 204, 255
// The drag views' targets: an empty place, socket or category box, a place or socket that holds
// an item, and the target under the item being moved.
inline constexpr uint32_t kEmptyTarget = clMedGray;
inline constexpr uint32_t kFilledTarget = 16764057;  // RGB 153, 204, 255
inline constexpr uint32_t kDropHighlight = 8454067;  // RGB 179, 255, 128

}  // namespace ViewColors

}  // namespace kv
