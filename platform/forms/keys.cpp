#include "platform/forms/keys.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orv {
namespace {

bool KeyDown(int VirtualKey) { return GetKeyState(VirtualKey) < 0; }

constexpr LPARAM AltBit = 1 << 29;

struct TKeyName {
  WORD Key;
  const char* Name;
};

// The keys that menus show by name; letters and digits are their own names.
constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},   {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},  {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},     {VK_END, "End"},
    {VK_HOME, "Home"},   {VK_LEFT, "Left"},      {VK_UP, "Up"},         {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},   {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},    {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
};

struct TModifierName {
  TShortCut Bit;
  const char* Name;
};
constexpr TModifierName ModifierNames[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

constexpr TShortCut KeyMask = 0x00FF;
constexpr int FunctionKeys = 24;
constexpr int NumPadDigits = 10;

std::string KeyName(WORD Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return std::string(1, static_cast<char>(Key));
  if (Key >= VK_F1 && Key < VK_F1 + FunctionKeys) return "F" + std::to_string(Key - VK_F1 + 1);
  if (Key >= VK_NUMPAD0 && Key < VK_NUMPAD0 + NumPadDigits) return "Num " + std::to_string(Key - VK_NUMPAD0);
  for (const TKeyName& name : KeyNames)
    if (name.Key == Key) return name.Name;
  return {};
}

bool SameText(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::toupper(static_cast<unsigned char>(X)) == std::toupper(static_cast<unsigned char>(Y));
         });
}

char32_t UpperAscii(char32_t Key) { return Key >= 'a' && Key <= 'z' ? Key - 'a' + 'A' : Key; }

// Decodes the UTF-8 character at Text[Pos]; a malformed byte stands for itself.
char32_t CharAt(std::string_view Text, std::size_t Pos) {
  const auto lead = static_cast<unsigned char>(Text[Pos]);
  int trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (Pos + trail >= Text.size()) return lead;
  char32_t code = trail == 0 ? lead : lead & (0x3F >> trail);
  for (int i = 1; i <= trail; ++i) code = (code << 6) | (static_cast<unsigned char>(Text[Pos + i]) & 0x3F);
  return code;
}

}  // namespace

TShiftState KeyboardShiftState() {
  TShiftState shift = 0;
  if (KeyDown(VK_SHIFT)) shift |= ssShift;
  if (KeyDown(VK_CONTROL)) shift |= ssCtrl;
  if (KeyDown(VK_MENU)) shift |= ssAlt;
  return shift;
}

TShiftState MouseShiftState(WPARAM KeyFlags) {
  TShiftState shift = 0;
  if (KeyFlags & MK_SHIFT) shift |= ssShift;
  if (KeyFlags & MK_CONTROL) shift |= ssCtrl;
  if (KeyFlags & MK_LBUTTON) shift |= ssLeft;
  if (KeyFlags & MK_RBUTTON) shift |= ssRight;
  if (KeyFlags & MK_MBUTTON) shift |= ssMiddle;
  if (KeyDown(VK_MENU)) shift |= ssAlt;
  return shift;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState shift = KeyboardShiftState() & ~ssAlt;
  if (KeyData & AltBit) shift |= ssAlt;
  return shift;
}

TShortCut ShortCut(WORD Key, TShiftState Shift) {
  if (Key == 0 || Key > KeyMask) return scNone;
  TShortCut value = Key;
  if (Shift & ssShift) value |= scShift;
  if (Shift & ssCtrl) value |= scCtrl;
  if (Shift & ssAlt) value |= scAlt;
  return value;
}

std::string ShortCutToText(TShortCut Value) {
  const std::string key = KeyName(static_cast<WORD>(Value & KeyMask));
  if (key.empty()) return {};
  std::string text;
  for (const TModifierName& modifier : ModifierNames)
    if (Value & modifier.Bit) text += modifier.Name;
  return text + key;
}

TShortCut TextToShortCut(std::string_view Text) {
  TShortCut modifiers = 0;
  for (bool found = true; found;) {
    found = false;
    for (const TModifierName& modifier : ModifierNames) {
      const std::string_view name = modifier.Name;
      if (Text.size() > name.size() && SameText(Text.substr(0, name.size()), name)) {
        modifiers |= modifier.Bit;
        Text.remove_prefix(name.size());
        found = true;
      }
    }
  }
  for (WORD key = 1; key <= KeyMask; ++key) {
    const std::string name = KeyName(key);
    if (!name.empty() && SameText(name, Text)) return static_cast<TShortCut>(key | modifiers);
  }
  return scNone;
}

char32_t CaptionAccelerator(std::string_view Caption) {
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return UpperAscii(CharAt(Caption, i + 1));
  }
  return 0;
}

bool IsAccel(char32_t Key, std::string_view Caption) {
  const char32_t accel = CaptionAccelerator(Caption);
  return accel != 0 && accel == UpperAscii(Key);
}

std::string StripAccelerators(std::string_view Caption) {
  std::string text;
  text.reserve(Caption.size());
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        text += '&';
        ++i;
      }
      continue;
    }
    text += Caption[i];
  }
  return text;
}

}  // namespace orv
