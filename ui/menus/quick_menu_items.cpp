#include <algorithm>
#include <cctype>
#include <string>

#include "audio/base/colors.h"
#include "audio/base/hls.h"
#include "ui/menus/quick_menu.h"

namespace orv {
namespace {

constexpr int MenuFontHeight = -11;
constexpr int Mode1TitleDelta = 68;
constexpr int Mode1LineWeight = 110;
constexpr int Mode0DisabledWeight = 58;
constexpr int Mode0TitleWeight = 192;

std::string UpperAscii(std::string_view Text) {
  std::string upper(Text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The folder names of a path that ends in the separator; a separator at its start is ignored.
std::vector<std::string> FolderNames(std::string_view Path, std::string_view Separator) {
  std::vector<std::string> names;
  if (Separator.empty()) return names;
  if (Path.substr(0, Separator.size()) == Separator) Path.remove_prefix(Separator.size());
  while (!Path.empty()) {
    const std::size_t end = Path.find(Separator);
    if (end == std::string_view::npos) break;
    names.emplace_back(Path.substr(0, end));
    Path.remove_prefix(end + Separator.size());
  }
  return names;
}

// The submenu item named Name among Target's items from First on, made when there is none.
TMenuItem& FindOrMakeFolder(TMenuItem& Target, int First, const std::string& Name) {
  for (int i = std::min(First, Target.Count()); i < Target.Count(); ++i) {
    TMenuItem& item = Target.Items(i);
    if (item.Count() > 0 && item.Caption() == Name) return item;
  }
  int at = std::min(First, Target.Count());
  while (at < Target.Count() && Target.Items(at).Count() > 0) ++at;
  auto folder = std::make_unique<TQuickMenuItem>(Name);
  folder->Flags = qmfNormalCaption;
  return Target.Insert(at, std::move(folder));
}

}  // namespace

// --- items -------------------------------------------------------------------------------------------

bool TQuickMenuItem::IsLine() const {
  if (Flags & qmfNormalCaption) return false;
  return !Caption().empty() && Caption().front() == '-';
}

bool TQuickMenuItem::ShortCutVisible() const { return Visible() || (Flags & qmfClickIfInvisible); }

bool TQuickMenuItem::CanAutoHotkey() const { return !(Flags & qmfNormalCaption) && !IsLine(); }

TQuickMenuItemFlags MenuItemFlags(const TMenuItem& Item) {
  const auto* quick = dynamic_cast<const TQuickMenuItem*>(&Item);
  return quick ? quick->Flags : 0;
}

std::string_view MenuItemCaption(const TMenuItem& Item) {
  return (MenuItemFlags(Item) & qmfNormalCaption) ? std::string_view(Item.Caption())
                                                  : std::string_view(Item.DisplayCaption());
}

TQuickMenuItem& AddQuickMenuItem(TMenuItem& Parent, int Index, std::string Caption, TNotifyEvent OnClick) {
  auto item = std::make_unique<TQuickMenuItem>(std::move(Caption), std::move(OnClick));
  const int at = Index < 0 ? Parent.Count() : std::min(Index, Parent.Count());
  return static_cast<TQuickMenuItem&>(Parent.Insert(at, std::move(item)));
}

void MoveMenuItem(TMenuItem& Item, TMenuItem& NewParent, int Index) {
  // Insert takes the item out of its old parent and keeps its ownership with it.
  NewParent.Insert(std::clamp(Index, 0, NewParent.Count()), Item);
}

void AddMenuItemsFromList(TMenuItem& Parent, const TStringList& List, int /*Mode*/,
                          const std::function<void(TQuickMenuItem& Item)>& Callback,
                          const TNotifyEvent& OnClick, int BaseTag) {
  const std::string& separator = SubmenuPathSeparator();
  const int start = Parent.Count();
  int insertAt = start;
  TMenuItem* target = &Parent;
  std::string previousPath;
  for (int i = 0; i < List.Count(); ++i) {
    const std::string& entry = List[i];
    const std::size_t cut = separator.empty() ? std::string::npos : entry.rfind(separator);
    const std::string path =
        cut == std::string::npos ? std::string() : entry.substr(0, cut + separator.size());
    const std::string caption = cut == std::string::npos ? entry : entry.substr(cut + separator.size());

    auto made = std::make_unique<TQuickMenuItem>(caption, OnClick);
    made->SetDefault(UpperAscii(caption) == "DEFAULT");
    if (!made->IsLine()) made->Flags = qmfNormalCaption;
    made->SetTag(BaseTag + i);

    if (i == 0 || path != previousPath) {
      target = &Parent;
      bool top = true;
      for (const std::string& name : FolderNames(path, separator)) {
        target = &FindOrMakeFolder(*target, top ? start : 0, name);
        top = false;
      }
      previousPath = path;
    }
    TQuickMenuItem& item =
        static_cast<TQuickMenuItem&>(target->Insert(std::min(insertAt, target->Count()), std::move(made)));
    ++insertAt;
    if (Callback) Callback(item);
  }
}

// --- look --------------------------------------------------------------------------------------------

TQuickMenuProp::TQuickMenuProp() {
  Font.SetName("Tahoma");
  Font.SetCharset(DefaultCharset);
  Font.SetHeight(MenuFontHeight);
  SymbolFont.SetName("Webdings");
  SymbolFont.SetCharset(DefaultCharset);
  SymbolFont.SetHeight(MenuFontHeight);
  SetColors(DefaultMenuColor, DefaultMenuHighlight, 1);
}

void TQuickMenuProp::Assign(const TQuickMenuProp& Source) {
  if (&Source == this) return;
  Font.Assign(Source.Font);
  SymbolFont.Assign(Source.SymbolFont);
  BorderColor = Source.BorderColor;
  Color = Source.Color;
  TextColor = Source.TextColor;
  HighlightColor = Source.HighlightColor;
  HighlightTextColor = Source.HighlightTextColor;
  DisabledTextColor = Source.DisabledTextColor;
  SeparatorColor = Source.SeparatorColor;
  TitleTextColor = Source.TitleTextColor;
  AlphaValue = Source.AlphaValue;
  AlphaStep = Source.AlphaStep;
  Margins = Source.Margins;
  MinWidth = Source.MinWidth;
  ItemExtraHeight = Source.ItemExtraHeight;
  TextIndent = Source.TextIndent;
  BorderWidth = Source.BorderWidth;
  ColumnGap = Source.ColumnGap;
  GutterWidth = Source.GutterWidth;
  NoGutterWidth = Source.NoGutterWidth;
  ArrowWidth = Source.ArrowWidth;
  NoArrowWidth = Source.NoArrowWidth;
  TitleIndent = Source.TitleIndent;
  TitleExtraHeight = Source.TitleExtraHeight;
  SeparatorSize = Source.SeparatorSize;
  ShortCutGap = Source.ShortCutGap;
}

void TQuickMenuProp::SetColors(TColor AColor, TColor AHighlightColor, int Mode) {
  Color = AColor;
  HighlightColor = AHighlightColor;
  TextColor = 0;
  HighlightTextColor = BrightenColor(AHighlightColor, MenuHighlightTextDelta);
  if (Mode == 1) {
    DisabledTextColor = SeparatorColor = BlendColors(AHighlightColor, AColor, Mode1LineWeight);
    TitleTextColor = BrightenColor(SeparatorColor, Mode1TitleDelta);
  } else {
    DisabledTextColor = BlendColors(TextColor, AColor, Mode0DisabledWeight);
    SeparatorColor = 0;
    TitleTextColor = BlendColors(AColor, 0, Mode0TitleWeight);
  }
}

void TQuickMenuProp::Colorize(TColor Tint) {
  SetColors(TintColor(Color, Tint), TintColor(HighlightColor, Tint), 1);
}

TQuickMenuProp& DefaultMenuProp() {
  static TQuickMenuProp prop;
  return prop;
}

std::string& SubmenuPathSeparator() {
  static std::string separator = "\\";
  return separator;
}

}  // namespace orv
