#include "platform/forms/graphic_objects.h"

#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr int PointsPerInch = 72;
constexpr const char* DefaultFontName = "MS Sans Serif";
constexpr int DefaultFontHeight = -11;

int ScreenPixelsPerInch() {
  HDC dc = GetDC(nullptr);
  const int pixels = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return pixels > 0 ? pixels : 96;
}

}  // namespace

TGdiObject::~TGdiObject() {
  if (Current_) DeleteObject(Current_);
  if (Retired_) DeleteObject(Retired_);
}

void TGdiObject::Replace(HGDIOBJ Fresh) {
  if (Retired_) DeleteObject(Retired_);
  Retired_ = Current_;
  Current_ = Fresh;
}

void TGraphicsObject::Changed() {
  Stale_ = true;
  if (OnChange) OnChange(*this);
}

TFont::TFont() : Name_(DefaultFontName), Height_(DefaultFontHeight), Color_(clWindowText) {}

void TFont::SetName(const std::string& Value) {
  if (Value.empty() || Value == Name_) return;
  Name_ = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  if (Value == Height_) return;
  Height_ = Value;
  Changed();
}

int TFont::Size() const { return -MulDiv(Height_, PointsPerInch, ScreenPixelsPerInch()); }

void TFont::SetSize(int Points) { SetHeight(-MulDiv(Points, ScreenPixelsPerInch(), PointsPerInch)); }

void TFont::SetColor(TColor Value) {
  if (Value == Color_) return;
  Color_ = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == Style_) return;
  Style_ = Value;
  Changed();
}

void TFont::SetCharset(int Value) {
  if (Value == Charset_) return;
  Charset_ = Value;
  Changed();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == Pitch_) return;
  Pitch_ = Value;
  Changed();
}

bool TFont::SameAs(const TFont& Other) const {
  return Name_ == Other.Name_ && Height_ == Other.Height_ && Color_ == Other.Color_ &&
         Style_ == Other.Style_ && Charset_ == Other.Charset_ && Pitch_ == Other.Pitch_;
}

void TFont::Assign(const TFont& Source) {
  if (&Source == this || SameAs(Source)) return;
  Name_ = Source.Name_;
  Height_ = Source.Height_;
  Color_ = Source.Color_;
  Style_ = Source.Style_;
  Charset_ = Source.Charset_;
  Pitch_ = Source.Pitch_;
  Changed();
}

HFONT TFont::Handle() {
  if (Stale_ || !Object_.Get()) {
    LOGFONTW font{};
    font.lfHeight = Height_;
    font.lfWeight = (Style_ & fsBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (Style_ & fsItalic) ? TRUE : FALSE;
    font.lfUnderline = (Style_ & fsUnderline) ? TRUE : FALSE;
    font.lfStrikeOut = (Style_ & fsStrikeOut) ? TRUE : FALSE;
    font.lfCharSet = static_cast<BYTE>(Charset_);
    font.lfQuality = DEFAULT_QUALITY;
    // A fixed pitch also names the family of such faces, which the mapper falls back on.
    static constexpr BYTE Pitches[] = {DEFAULT_PITCH, VARIABLE_PITCH, FIXED_PITCH | FF_MODERN};
    font.lfPitchAndFamily = Pitches[static_cast<int>(Pitch_)];
    const std::wstring name = Wide(Name_);
    lstrcpynW(font.lfFaceName, name.c_str(), LF_FACESIZE);
    Object_.Replace(CreateFontIndirectW(&font));
    Stale_ = false;
  }
  return static_cast<HFONT>(Object_.Get());
}

void TPen::SetColor(TColor Value) {
  if (Value == Color_) return;
  Color_ = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  if (Value < 1) Value = 1;
  if (Value == Width_) return;
  Width_ = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == Style_) return;
  Style_ = Value;
  Changed();
}

void TPen::Assign(const TPen& Source) {
  if (&Source == this || (Color_ == Source.Color_ && Width_ == Source.Width_ && Style_ == Source.Style_))
    return;
  Color_ = Source.Color_;
  Width_ = Source.Width_;
  Style_ = Source.Style_;
  Changed();
}

HPEN TPen::Handle() {
  if (Stale_ || !Object_.Get()) {
    static constexpr int Styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_NULL};
    Object_.Replace(CreatePen(Styles[static_cast<int>(Style_)], Width_, ColorToRGB(Color_)));
    Stale_ = false;
  }
  return static_cast<HPEN>(Object_.Get());
}

void TBrush::SetColor(TColor Value) {
  if (Value == Color_) return;
  Color_ = Value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == Style_) return;
  Style_ = Value;
  Changed();
}

void TBrush::Assign(const TBrush& Source) {
  if (&Source == this || (Color_ == Source.Color_ && Style_ == Source.Style_)) return;
  Color_ = Source.Color_;
  Style_ = Source.Style_;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (Style_ == TBrushStyle::bsClear) return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  if (Stale_ || !Object_.Get()) {
    Object_.Replace(CreateSolidBrush(ColorToRGB(Color_)));
    Stale_ = false;
  }
  return static_cast<HBRUSH>(Object_.Get());
}

}  // namespace orv
