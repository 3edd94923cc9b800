// The drawing tools of a canvas: `TFont`, `TPen` and `TBrush`. Each keeps its properties and makes its
// GDI object on demand; a setter that changes a property marks the object stale and fires `OnChange`,
// in one place (`Changed`). A replaced object lives on until the next replacement, so whoever had it
// selected (a canvas, a system control given the font) can select the new one first. User-interface
// thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/forms/object.h"
#include "platform/os/geometry.h"

namespace orv {

// A set of flags.
using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 0x01;
inline constexpr TFontStyles fsItalic = 0x02;
inline constexpr TFontStyles fsUnderline = 0x04;
inline constexpr TFontStyles fsStrikeOut = 0x08;

inline constexpr int DefaultCharset = DEFAULT_CHARSET;

// What the font mapper is asked for besides the name: a fixed pitch picks a monospace face wherever
// the named one is missing.
enum class TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

// The GDI object of a drawing tool and the one it replaced; both are deleted with it.
class TGdiObject {
 public:
  TGdiObject() = default;
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  ~TGdiObject();
  HGDIOBJ Get() const { return Current_; }
  // Deletes the object replaced last time and keeps the current one until the next call.
  void Replace(HGDIOBJ Fresh);

 private:
  HGDIOBJ Current_ = nullptr;
  HGDIOBJ Retired_ = nullptr;
};

class TGraphicsObject : public TObject {
 public:
  TNotifyEvent OnChange;

 protected:
  // Marks the GDI object stale (the next `Handle` makes a new one) and fires `OnChange`.
  void Changed();
  bool Stale_ = true;
  TGdiObject Object_;
};

// `Height` is in pixels: negative for the character height, positive for the cell height. `Size` is in
// points at the screen's resolution; setting one sets the other.
class TFont : public TGraphicsObject {
 public:
  TFont();
  const std::string& Name() const { return Name_; }
  void SetName(const std::string& Value);
  int Height() const { return Height_; }
  void SetHeight(int Value);
  int Size() const;
  void SetSize(int Points);
  TColor Color() const { return Color_; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return Style_; }
  void SetStyle(TFontStyles Value);
  int Charset() const { return Charset_; }
  void SetCharset(int Value);
  TFontPitch Pitch() const { return Pitch_; }
  void SetPitch(TFontPitch Value);
  // Copies every property; fires `OnChange` once when anything differed.
  void Assign(const TFont& Source);
  bool SameAs(const TFont& Other) const;
  HFONT Handle();

 private:
  std::string Name_;
  int Height_;
  TColor Color_;
  TFontStyles Style_ = 0;
  int Charset_ = DefaultCharset;
  TFontPitch Pitch_ = TFontPitch::fpDefault;
};

enum class TPenStyle { psSolid, psDash, psDot, psClear };

class TPen : public TGraphicsObject {
 public:
  TColor Color() const { return Color_; }
  void SetColor(TColor Value);
  int Width() const { return Width_; }
  void SetWidth(int Value);  // at least 1
  TPenStyle Style() const { return Style_; }
  void SetStyle(TPenStyle Value);
  void Assign(const TPen& Source);
  HPEN Handle();

 private:
  TColor Color_ = 0;
  int Width_ = 1;
  TPenStyle Style_ = TPenStyle::psSolid;
};

enum class TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
 public:
  TColor Color() const { return Color_; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return Style_; }
  void SetStyle(TBrushStyle Value);
  void Assign(const TBrush& Source);
  // A clear brush is the stock hollow brush.
  HBRUSH Handle();

 private:
  TColor Color_ = 0xFFFFFF;
  TBrushStyle Style_ = TBrushStyle::bsSolid;
};

}  // namespace orv
