/*
 * Turns a compiled view, menu or status line into pictures made of screen cells. DrawObject gives
 * the object to KeyDrawer, which chooses the kind of drawing, starts a Drawing per picture and has
 * a Painter write into its screen. The Painter goes down the view tree with a Canvas that shrinks
 * to the part a view may draw on, and takes the places of texts from cell_use. A text too long for
 * its control is recorded in the screen's overflows, and its cells carry the index of that record.
 * Order counts throughout: a later write replaces the cell, so grounds come before texts and
 * owners before subviews.
 */
#include "views/draw.h"

#include <algorithm>

#include "views/cell_use.h"
#include "views/color_dialog.h"
#include "views/controls.h"
#include "views/fm_controls.h"
#include "views/fm_dialogs.h"
#include "views/glyphs.h"
#include "views/menu_view.h"
#include "views/status_line.h"
#include "views/type_names.h"
#include "views/window.h"

namespace drawing {

namespace {

using std::to_string;

// Subview numbers from the drawn view down; empty for the view itself.
using Path = std::vector<int>;

// Rows of the screen: the menu bar, the desktop, the status line.
constexpr int kDesktopTop = 1;
// The menu bar and the status line take one row each, so the desktop runs from row 1 to row kRows
// - 2.
constexpr int kDesktopRows = Screen::kRows - 2;
constexpr int kStatusRow = Screen::kRows - 1;

// Characters of the frames, the shadows and the marks.
constexpr char32_t kDesktopFill = U'\u2591';  // ░
constexpr char32_t kShadow = U'\u2593';       // ▓, over whatever it darkens
constexpr char32_t kCurrentLeft = U'\u25BA';  // ►
constexpr char32_t kCurrentRight = U'\u25C4'; // ◄

// Window abilities that show as icons on the frame.
constexpr uint8_t kCloseIcon = 0x04;
constexpr uint8_t kZoomIcon = 0x08;

// The most pictures one key gives.
constexpr size_t kMostParts = 1000;

// Stored coordinates are kept within this far of the screen, so that what a
// damaged file holds cannot overflow the sums; nothing beyond is visible.
constexpr int kFar = 1 << 15;
// Takes 64 bits so that a sum can be formed first and clamped afterwards: 40000 becomes 32768, and
// two clamped values add up to 65536 at most, far inside an int.
int Far(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kFar, kFar)); }

// The joins are the ends of a separator row, where a horizontal line meets the sides; DrawBox
// leaves them to MenuBox.
struct Box {
  char32_t topLeft, top, topRight, side, bottomLeft, bottom, bottomRight, joinLeft, joinRight;
};
constexpr Box kDoubleBox = {U'╔', U'═', U'╗', U'║', U'╚', U'═', U'╝', U'╟', U'╢'};
constexpr Box kSingleBox = {U'┌', U'─', U'┐', U'│', U'└', U'─', U'┘', U'├', U'┤'};

/// How a run of cells is marked, beside its characters.
struct Style {
  Area area = Area::kWindow;
  bool selected = false;
  bool disabled = false;
  bool isDefault = false;
  // Index of the text's record in the screen's overflows, or -1 for none. Put copies it into the
  // cell, so a marked cell leads back to its record.
  int16_t overflow = -1;
  // Set for the cells of input lines, the one control here whose ground is a field to type in.
  bool field = false;
};

/// A view's part of the screen: its origin and the cells it may draw on.
struct Canvas {
  Screen* screen = nullptr;
  // The origin may lie outside the drawable cells, even left of or above the screen; the clip
  // alone decides what shows.
  int x = 0, y = 0;                 // the view's origin on the screen
  int clipX0 = 0, clipY0 = 0;       // the drawable cells, screen coordinates, end exclusive
  int clipX1 = Screen::kColumns, clipY1 = Screen::kRows;

  /// The cell at (x, y) of the view, or null outside what it may draw.
  Cell* At(int cx, int cy) const {
    // The sums are made in 64 bits and checked against the clip before they are narrowed, so an
    // offset far outside gives null instead of wrapping round onto the screen.
    const int64_t sx = int64_t{x} + cx, sy = int64_t{y} + cy;
    if (sx < clipX0 || sx >= clipX1 || sy < clipY0 || sy >= clipY1) return nullptr;
    return &screen->At(static_cast<int>(sx), static_cast<int>(sy));
  }
  /// The canvas of a view at (vx, vy) of this one, clipped to both.
  Canvas Sub(int vx, int vy, int width, int height) const {
    // Starts from a copy, so the screen pointer and the owner's clip carry over. On a whole-screen
    // canvas, a view at column -3 and 10 wide gets x = -3, clipX0 = 0 and clipX1 = 7: its own
    // columns 3 to 9 can show.
    Canvas c = *this;
    c.x = Far(int64_t{x} + vx);
    c.y = Far(int64_t{y} + vy);
    // Starts take the larger value and ends the smaller, so the clip can shrink but not grow on
    // the way down. A negative width or height counts as zero and leaves nothing to draw on.
    c.clipX0 = std::max(clipX0, c.x);
    c.clipY0 = std::max(clipY0, c.y);
    c.clipX1 = std::min(clipX1, Far(int64_t{c.x} + std::max(width, 0)));
    c.clipY1 = std::min(clipY1, Far(int64_t{c.y} + std::max(height, 0)));
    return c;
  }
  /// Calls fn(x, y) for the cells of the rectangle (in the view's
  /// coordinates) that it may draw: never more than the screen has.
  template <class Fn>
  void ForEachCell(int rx, int ry, int width, int height, Fn fn) const {
    // Cuts the rectangle down to the clip, expressed in the view's own coordinates, before
    // looping. With x = -3 and a clip of 0 to 7, a row from 0 with width 10 visits columns 3 to 9.
    // This keeps a stored size of thousands cheap, and a zero or negative size visits nothing.
    const int64_t x0 = std::max<int64_t>(rx, int64_t{clipX0} - x), x1 = std::min<int64_t>(int64_t{rx} + width, int64_t{clipX1} - x);
    const int64_t y0 = std::max<int64_t>(ry, int64_t{clipY0} - y), y1 = std::min<int64_t>(int64_t{ry} + height, int64_t{clipY1} - y);
    for (int64_t row = y0; row < y1; ++row)
      for (int64_t col = x0; col < x1; ++col) fn(static_cast<int>(col), static_cast<int>(row));
  }
};

// Replaces the whole cell, flags included: whatever hotkey, selection or overflow mark stood there
// is gone. Callers rely on writes outside the clip being dropped and do no bounds checks of their
// own.
void Put(const Canvas& c, int x, int y, char32_t glyph, const Style& s, bool hotkey = false) {
  Cell* cell = c.At(x, y);
  if (!cell) return;
  *cell = Cell{glyph, s.area, hotkey, s.selected, s.disabled, s.isDefault, s.overflow, s.field};
}

// Callers pass sizes such as w - 2 without a check, because a width or height of zero or less
// fills nothing.
void Fill(const Canvas& c, int x, int y, int width, int height, char32_t glyph, const Style& s) {
  c.ForEachCell(x, y, width, height, [&](int col, int row) { Put(c, col, row, glyph, s); });
}

/// Writes the glyphs from (x, y), at most columns wide; returns the columns used.
int PutText(const Canvas& c, int x, int y, const GlyphText& text, const Style& s, int columns) {
  int used = 0;
  // Head leaves out a wide character that would go only half into the room, so fewer columns than
  // allowed may be used.
  for (const Glyph& g : Head(text, columns)) {
    if (g.columns == 0) continue;  // a combining mark has no cell of its own
    Put(c, x + used, y, g.c, s, g.hotkey);
    // A wide character owns two cells: the first holds the character, the second glyph 0 with the
    // same marks. "a", a wide character and "b" thus take four cells, and the next glyph goes at
    // the right column.
    if (g.columns == 2) Put(c, x + used + 1, y, 0, s, g.hotkey);
    used += g.columns;
  }
  return used;
}

/// The border of a w x h box.
void DrawBox(const Canvas& c, int w, int h, const Box& box, const Style& s) {
  // The edges leave out the corner cells, which are put last. In a box one row high the top and
  // the bottom share row 0, and the bottom characters, written later, are the ones that stay.
  Fill(c, 1, 0, w - 2, 1, box.top, s);
  Fill(c, 1, h - 1, w - 2, 1, box.bottom, s);
  Fill(c, 0, 1, 1, h - 2, box.side, s);
  Fill(c, w - 1, 1, 1, h - 2, box.side, s);
  Put(c, 0, 0, box.topLeft, s);
  Put(c, w - 1, 0, box.topRight, s);
  Put(c, 0, h - 1, box.bottomLeft, s);
  Put(c, w - 1, h - 1, box.bottomRight, s);
}

/// Marks the cells of a text too long for its control and records why.
int16_t NoteOverflow(Screen& screen, const cell_use::TextPlace& place, const std::string& control,
                     Overflow::Part part, const std::vector<int>& path, int item = -1) {
  // Has to run before the text is drawn, since the index it returns goes into the style of the
  // text's cells. A text of 8 columns in a room of 5 adds a record with both numbers; one that
  // fits adds nothing and gives -1.
  if (place.fits()) return -1;
  screen.overflows.push_back(Overflow{control, place.needed, place.room, part, path, item});
  return static_cast<int16_t>(screen.overflows.size() - 1);
}

// Draws on one screen with one decoder; it keeps references, so both must outlive it. The canvases
// passed to its methods must belong to that same screen, because the overflow indexes put into
// cells count the records of screen_.
class Painter {
 public:
  Painter(Screen& screen, GlyphDecoder& decoder) : screen_(screen), decoder_(decoder) {}

  // With hotkeys on, the ~ markers set the hotkey flag and take no column; with it off they are
  // ordinary characters and count as columns. The choice therefore changes both the picture and
  // whether a text fits.
  GlyphText Decode(const ShortString& s, bool hotkeys = true) { return decoder_.Decode(s.view(), hotkeys); }
  /// The text as a person reads it in a message: decoded, the markers kept.
  std::string Quoted(const ShortString& s) {
    // A double quote inside the text becomes a single one, so that the outer pair stays the only
    // double quotes: a"b reads "a'b".
    std::string out = "\"";
    for (const Glyph& g : Decode(s, false)) out += Utf8(g.c == U'"' ? U'\'' : g.c);
    return out + "\"";
  }

  /// The view and its subviews, when it is visible, with its origin at
  /// (x, y) of its owner.
  void View(const Canvas& owner, const TView& v, TPoint at, const Path& path);
  // Subviews stand at their stored origin; the form with a place is for the drawn view itself,
  // which is centred on the desktop instead.
  void View(const Canvas& owner, const TView& v, const Path& path) { View(owner, v, v.Origin, path); }
  /// The shadow a view of that place and size casts on its owner.
  void Shadow(const Canvas& owner, TPoint at, TPoint size);

  // open holds the items opened from the bar down, outermost first; an empty list draws the bar
  // alone.
  void MenuBar(const Canvas& screen, const TMenuView& bar, const std::vector<const TMenuItem*>& open);
  /// A box of the menu at (x, y) of the screen; width 0 sizes it to its items.
  /// menuPath: the item numbers that lead from the bar to the menu.
  void MenuBox(const Canvas& screen, const TMenu* menu, int x, int y, int width, const TMenuItem* open,
               const std::string& what, const Path& menuPath, int* itemRow = nullptr, int* boxWidth = nullptr);
  void StatusLine(const Canvas& screen, const TStatusLine& line, const TStatusDef& def, int defIndex);

 private:
  void Window(const Canvas& c, const TWindow& w, const Path& path);
  void Frame(const Canvas& c, const TFrame& f, const Path& path);
  void Button(const Canvas& c, const TButton& b, const Style& s, bool current, const Path& path);
  void Cluster(const Canvas& c, const TCluster& cl, const Style& s, bool current, const Path& path);
  void InputLine(const Canvas& c, const TInputLine& l, const Style& s);
  void StaticText(const Canvas& c, const TStaticText& t, const Style& s, const Path& path);
  void Label(const Canvas& c, const TLabel& l, const Style& s, const Path& path);
  void List(const Canvas& c, const TListViewer& l, const Style& s, bool current);
  void ScrollBar(const Canvas& c, const TScrollBar& b, const Style& s);
  void Subviews(const Canvas& c, const TGroup& g, const Path& path);

  Screen& screen_;
  GlyphDecoder& decoder_;
};

/// "subview 3.2": the subview numbers from the drawn view down.
std::string PathText(const Path& path) {
  std::string s = "subview ";
  for (size_t i = 0; i < path.size(); ++i) s += (i ? "." : "") + to_string(path[i]);
  return s;
}

std::string Describe(const Path& path, const TObject& o) { return PathText(path) + ", " + TypeNameOf(o); }

void Painter::Shadow(const Canvas& owner, TPoint at, TPoint size) {
  // Two columns to the right and one row below, offset by one row and two columns.
  auto darken = [&](int x, int y) {
    Cell* cell = owner.At(x, y);
    if (!cell) return;
    // The cell keeps its other marks, and a letter or frame character under the shadow stays
    // readable; only blanks and the desktop's fill turn into the shadow character.
    cell->area = Area::kShadow;
    if (cell->glyph == kDesktopFill || cell->glyph == U' ') cell->glyph = kShadow;
  };
  // A view at (10, 5) of 20 by 8 darkens columns 30 and 31 on rows 6 to 13, then columns 12 to 29
  // on row 13. The two strips meet without overlapping.
  const int x0 = Far(at.X), y0 = Far(at.Y), w = Far(size.X), h = Far(size.Y);
  owner.ForEachCell(x0 + w, y0 + 1, 2, h, darken);
  owner.ForEachCell(x0 + 2, y0 + h, w - 2, 1, darken);
}

void Painter::View(const Canvas& owner, const TView& v, TPoint at, const Path& path) {
  // Being hidden takes the shadow and all subviews away too, as nothing below this line runs.
  if (!(v.State & sfVisible)) return;
  // Goes on the owner's canvas, because the shadow lies outside the view's own cells and would be
  // clipped away there. It also has to come before the views drawn later, which may cover it.
  if (v.State & sfShadow) Shadow(owner, at, v.Size);
  const Canvas c = owner.Sub(Far(at.X), Far(at.Y), Far(v.Size.X), Far(v.Size.Y));
  // A view without an owner, such as a dialog drawn by itself, is not current.
  const bool current = v.Owner && v.Owner->Current == &v;
  Style s;
  s.area = Area::kControl;
  s.selected = current;
  s.disabled = (v.State & sfDisabled) != 0;
  // The first matching type ends the method, so a derived type has to be tested before its base: a
  // TWindow is also a TGroup and would lose its ground if the group test came first.
  if (auto* w = dynamic_cast<const TWindow*>(&v)) return Window(c, *w, path);
  if (auto* g = dynamic_cast<const TGroup*>(&v)) return Subviews(c, *g, path);
  if (auto* f = dynamic_cast<const TFrame*>(&v)) return Frame(c, *f, path);
  if (auto* b = dynamic_cast<const TButton*>(&v)) return Button(c, *b, s, current, path);
  if (auto* cl = dynamic_cast<const TCluster*>(&v)) return Cluster(c, *cl, s, current, path);
  if (auto* l = dynamic_cast<const TInputLine*>(&v)) return InputLine(c, *l, s);
  if (auto* l = dynamic_cast<const TLabel*>(&v)) return Label(c, *l, s, path);
  if (auto* t = dynamic_cast<const TStaticText*>(&v)) {
    s.area = Area::kText;
    s.selected = false;
    return StaticText(c, *t, s, path);
  }
  if (auto* l = dynamic_cast<const TListViewer*>(&v)) return List(c, *l, s, current);
  if (auto* b = dynamic_cast<const TScrollBar*>(&v)) return ScrollBar(c, *b, s);
  if (dynamic_cast<const THistory*>(&v)) {
    // The font's picture of byte 0x19 first fills the whole view; the half blocks then replace the
    // outer columns. Three columns leave one picture in the middle, and a single column shows just
    // the left half block.
    Fill(c, 0, 0, Far(v.Size.X), Far(v.Size.Y), ScreenFontGlyph(0x19), s);
    Put(c, 0, 0, U'▐', s);
    if (Far(v.Size.X) > 1) Put(c, Far(v.Size.X) - 1, 0, U'▌', s);
    return;
  }
  if (auto* sample = dynamic_cast<const TColorSample*>(&v)) {
    Fill(c, 0, 0, Far(v.Size.X), Far(v.Size.Y), U' ', s);
    GlyphText text = Decode(sample->Text, false);
    // Centres the text on the middle row: 10 columns in a width of 20 start at column 5. A text
    // wider than the sample starts at column 0 and is cut, without an overflow record.
    PutText(c, std::max(0, (Far(v.Size.X) - Columns(text)) / 2), Far(v.Size.Y) / 2, text, s, Far(v.Size.X));
    return;
  }
  if (dynamic_cast<const TColorSelector*>(&v)) return Fill(c, 0, 0, Far(v.Size.X), Far(v.Size.Y), U'█', s);
  if (dynamic_cast<const THexLine*>(&v)) return Fill(c, 0, 0, Far(v.Size.X), Far(v.Size.Y), U' ', s);
  // Other views draw only at run time; their cells show the owner.
}

void Painter::Subviews(const Canvas& c, const TGroup& g, const Path& path) {
  // First is topmost: draw from the last up.
  std::vector<const TView*> views;
  // Collected first because the group is walked from the top down while painting needs the
  // reverse: the topmost view must be written last to cover the others.
  g.ForEach([&](TView& v) { views.push_back(&v); });
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    Path sub = path;
    // Uses the group's own number for the view, not the position in this reversed loop, so that
    // paths in messages and records match the group's numbering.
    sub.push_back(g.IndexOf(*it));
    View(c, **it, sub);
  }
}

void Painter::Window(const Canvas& c, const TWindow& w, const Path& path) {
  // The ground has to be filled first: the frame is drawn as one of the subviews, and a later fill
  // would wipe it out.
  Fill(c, 0, 0, Far(w.Size.X), Far(w.Size.Y), U' ', Style{Area::kWindow});
  Subviews(c, w, path);
}

void Painter::Frame(const Canvas& c, const TFrame& f, const Path& path) {
  // A dialog is drawn as the active window, with the double frame.
  const Box& box = kDoubleBox;
  const int w = Far(f.Size.X), h = Far(f.Size.Y);
  const Style s{Area::kFrame};
  DrawBox(c, w, h, box, s);
  // The icons and the title belong to the window, so a frame whose owner is not a window, or that
  // has no owner, is left as a plain border.
  auto* window = dynamic_cast<const TWindow*>(f.Owner);
  if (!window) return;
  if (window->Flags & kCloseIcon) {
    Put(c, 2, 0, U'[', s);
    Put(c, 3, 0, U'■', s);
    Put(c, 4, 0, U']', s);
  }
  if (window->Flags & kZoomIcon) {
    // Counted from the right edge: in a frame 20 wide the icon takes columns 15 to 17.
    Put(c, w - 5, 0, U'[', s);
    Put(c, w - 4, 0, U'↑', s);
    Put(c, w - 3, 0, U']', s);
  }
  if (window->Title.empty()) return;
  const GlyphText title = Decode(window->Title, false);
  // With a width of 16 a title of 4 columns has a room of 4 and starts at column 6; at 15 the room
  // is 3, and the title is cut and recorded.
  const cell_use::TextPlace place = cell_use::WindowTitle(w, Columns(title));
  Style t = s;
  // The title is the window's: its path ends one step up.
  const Path windowPath(path.begin(), path.empty() ? path.end() : path.end() - 1);
  t.overflow = NoteOverflow(screen_, place, "title of " + TypeNameOf(*window) + " " + Quoted(window->Title),
                            Overflow::Part::kTitle, windowPath);
  // The columns the title takes after cutting. When there is no room, the frame line stays whole,
  // without the two spaces, though the overflow has already been recorded.
  const int used = std::min(place.needed, place.room);
  if (used == 0) return;
  Put(c, place.x - 1, 0, U' ', t);
  PutText(c, place.x, 0, title, t, place.room);
  Put(c, place.x + used, 0, U' ', t);
}

void Painter::Button(const Canvas& c, const TButton& b, const Style& s, bool current, const Path& path) {
  const int w = Far(b.Size.X), h = Far(b.Size.Y);
  Style face = s;
  face.isDefault = b.AmDefault;
  // A button of one row has no row to spare for a shadow, so its face takes the full height and
  // the shadow below is skipped.
  const int faceRows = h >= 2 ? h - 1 : h;
  Fill(c, 0, 0, w - 1, faceRows, U' ', face);
  // The shadow: half a cell at the top right, full cells down the right, half cells along the bottom.
  const Style shade{Area::kShadow};
  if (h >= 2) {
    // For a button of 10 by 2 the face is columns 0 to 8 of row 0; the shadow is column 9 of row 0
    // and columns 1 to 9 of row 1. The cell at the bottom left is not written and shows the owner.
    Put(c, w - 1, 0, U'▄', shade);
    Fill(c, w - 1, 1, 1, h - 2, U'█', shade);
    Fill(c, 1, h - 1, w - 1, 1, U'▀', shade);
  }
  if (current) {
    // The marks go on the face's middle row, in its first and last columns, which the title leaves
    // free. A height of 4 gives row 1, the same row ButtonTitle chooses.
    Put(c, 0, 0 + (h >= 2 ? (h - 2) / 2 : 0), kCurrentLeft, face);
    Put(c, w - 2, 0 + (h >= 2 ? (h - 2) / 2 : 0), kCurrentRight, face);
  }
  if (b.Title.empty()) return;
  const GlyphText title = Decode(b.Title);
  const cell_use::TextPlace place = cell_use::ButtonTitle(w, h, Columns(title), (b.Flags & bfLeftJust) != 0);
  Style t = face;
  t.overflow = NoteOverflow(screen_, place, Describe(path, b) + " " + Quoted(b.Title), Overflow::Part::kView, path);
  PutText(c, place.x, place.y, title, t, place.room);
}

void Painter::Cluster(const Canvas& c, const TCluster& cl, const Style& s, bool current, const Path& path) {
  Style body = s;
  // The highlight belongs to one item, not to the whole cluster, so the ground is drawn unselected
  // and the item at Sel gets it back below.
  body.selected = false;
  Fill(c, 0, 0, Far(cl.Size.X), Far(cl.Size.Y), U' ', body);
  std::vector<GlyphText> texts;
  std::vector<int> columns;
  for (int32_t i = 0; i < cl.Strings.Count; ++i) {
    // A null string stands for an empty text but keeps its place: the positions in texts and
    // places must stay equal to the item numbers, which Value, EnableMask and Sel refer to.
    auto* text = static_cast<const ShortString*>(cl.Strings.Items[static_cast<size_t>(i)]);
    texts.push_back(text ? Decode(*text) : GlyphText{});
    columns.push_back(Columns(texts.back()));
  }
  const std::vector<cell_use::TextPlace> places = cell_use::ClusterItems(Far(cl.Size.X), Far(cl.Size.Y), columns);
  const bool radio = dynamic_cast<const TRadioButtons*>(&cl) || dynamic_cast<const TColorMonoSelector*>(&cl);
  auto* multi = dynamic_cast<const TMultiStateCheckBoxes*>(&cl);
  for (size_t i = 0; i < places.size(); ++i) {
    const cell_use::TextPlace& p = places[i];
    Style item = body;
    // A cleared bit disables its item: a mask of 0xFFFFFFFD disables item 1 alone. Items from 32
    // on have no bit and follow the cluster's own state; the test also prevents a shift by 32 or
    // more, which is undefined.
    item.disabled = s.disabled || (i < 32 && !(cl.EnableMask & (uint32_t{1} << i)));
    item.selected = current && static_cast<int32_t>(i) == cl.Sel;
    // Steps back from the text to the mark, so a text at column 5 has its mark area at columns 0
    // to 4.
    const int x = p.x - cell_use::kClusterMarkColumns;
    char32_t open = U'[', close = U']', mark = U' ';
    if (radio) {
      open = U'(';
      close = U')';
      // Here Value is the number of the chosen item, not a set of bits.
      if (cl.Value == i) mark = U'•';
    } else if (multi) {
      // StateFlags 0x0203 means 2 bits per item and mask 3. With Value 36, item 1 gives (36 >> 2)
      // & 3 = 1 and item 2 gives (36 >> 4) & 3 = 2, which pick the second and third characters of
      // StateChars. An item whose bits would start past bit 31 counts as state 0.
      const int bits = multi->StateFlags >> 8, mask = multi->StateFlags & 0xFF;
      const uint32_t state = bits * i < 32 ? (cl.Value >> (bits * i)) & static_cast<uint32_t>(mask) : 0;
      const GlyphText chars = Decode(multi->StateChars, false);
      // A state with no character of its own leaves the mark blank.
      if (state < chars.size()) mark = chars[state].c;
    } else if (i < 32 && (cl.Value & (uint32_t{1} << i))) {
      mark = U'X';
    }
    Put(c, x, p.y, item.selected ? kCurrentLeft : U' ', item);
    Put(c, x + 1, p.y, open, item);
    Put(c, x + 2, p.y, mark, item);
    Put(c, x + 3, p.y, close, item);
    Put(c, x + 4, p.y, U' ', item);
    const auto* raw = static_cast<const ShortString*>(cl.Strings.Items[i]);
    // Runs for items outside the view as well, whose cells are clipped away, so that they are
    // still reported. The message counts items from 1, the record from 0.
    item.overflow = NoteOverflow(screen_, p, Describe(path, cl) + " item " + to_string(i + 1) + " " +
                                                 Quoted(raw ? *raw : ShortString()),
                                 Overflow::Part::kItem, path, static_cast<int>(i));
    PutText(c, p.x, p.y, texts[i], item, p.room);
  }
}

void Painter::InputLine(const Canvas& c, const TInputLine& l, const Style& style) {
  Style s = style;
  s.field = true;
  Fill(c, 0, 0, Far(l.Size.X), Far(l.Size.Y), U' ', s);
  const GlyphText data = Decode(l.Data, false);
  // A stored FirstPos may be negative or past the end of the text; clamping keeps the iterator
  // below valid. At the end itself the line is simply empty.
  const int first = std::clamp<int>(l.FirstPos, 0, static_cast<int>(data.size()));
  const GlyphText shown(data.begin() + first, data.end());
  const cell_use::TextPlace place = cell_use::InputLineText(Far(l.Size.X), Columns(shown));
  PutText(c, place.x, 0, shown, s, place.room);
  if (first > 0) Put(c, 0, 0, ScreenFontGlyph(0x11), s);
  if (!place.fits()) Put(c, Far(l.Size.X) - 1, 0, ScreenFontGlyph(0x10), s);
}

void Painter::StaticText(const Canvas& c, const TStaticText& t, const Style& s, const Path& path) {
  Fill(c, 0, 0, Far(t.Size.X), Far(t.Size.Y), U' ', s);
  const GlyphText text = Decode(t.Text, false);
  const cell_use::StaticTextFit fit = cell_use::FitStaticText(text, Far(t.Size.X), Far(t.Size.Y));
  Style row = s;
  // What counts is whether the rows fit. If they do, the need is capped at the width so that the
  // text passes; if not, it is the width the text would want. "abc def" in 6 by 1 needs 7 and is
  // recorded; in 6 by 2 it needs 3 and fits.
  cell_use::TextPlace place{0, 0, Far(t.Size.X), fit.rows <= Far(t.Size.Y) ? std::min(fit.needed, Far(t.Size.X)) : fit.needed};
  row.overflow = NoteOverflow(screen_, place, Describe(path, t) + " " + Quoted(t.Text), Overflow::Part::kView, path);
  int y = 0;
  for (const cell_use::TextRow& r : cell_use::WrapStaticText(text, Far(t.Size.X))) {
    if (y >= Far(t.Size.Y)) break;
    // A centred row starts further right, so its start is taken off the columns it may use.
    PutText(c, r.x, y++, r.glyphs, row, Far(t.Size.X) - r.x);
  }
}

void Painter::Label(const Canvas& c, const TLabel& l, const Style& s, const Path& path) {
  Style body = s;
  body.area = Area::kText;
  // A label lights up while the control it names is the current one.
  body.selected = l.Link && l.Owner && l.Owner->Current == l.Link;
  Fill(c, 0, 0, Far(l.Size.X), Far(l.Size.Y), U' ', body);
  const GlyphText text = Decode(l.Text);
  // Measured without the hotkey markers: "~O~K" counts as 2 columns and fits a label 3 wide, as
  // column 0 stays free.
  const cell_use::TextPlace place = cell_use::LabelText(Far(l.Size.X), Columns(text));
  body.overflow = NoteOverflow(screen_, place, Describe(path, l) + " " + Quoted(l.Text), Overflow::Part::kView, path);
  PutText(c, place.x, place.y, text, body, place.room);
}

void Painter::List(const Canvas& c, const TListViewer& l, const Style& s, bool current) {
  Style body = s;
  body.selected = false;
  Fill(c, 0, 0, Far(l.Size.X), Far(l.Size.Y), U' ', body);
  // Filled for colour group lists and for list boxes that hold a string collection. For other
  // viewers it stays empty, and just the ground and the column separators are drawn.
  std::vector<GlyphText> items;
  if (auto* groups = dynamic_cast<const TColorGroupList*>(&l)) {
    for (const TColorGroup* g = groups->Groups.get(); g; g = g->Next.get()) items.push_back(Decode(g->Name, false));
  } else if (auto* box = dynamic_cast<const TListBox*>(&l); box && box->List) {
    if (auto* strings = dynamic_cast<const TStringCollection*>(box->List.get()))
      for (int32_t i = 0; i < strings->Count; ++i) {
        auto* text = static_cast<const ShortString*>(strings->Items[static_cast<size_t>(i)]);
        items.push_back(text ? Decode(*text, false) : GlyphText{});
      }
  }
  // At least one column, so that the division below is defined even for a stored count of zero or
  // less.
  const int cols = Far(std::max<int32_t>(l.NumCols, 1));
  const int width = Far(l.Size.X) / cols;
  // Only the separators up to the screen's edge can show.
  for (int col = 0; width > 0 && col + 1 < cols && (col + 1) * width - 1 < Screen::kColumns * 2; ++col)
    Fill(c, (col + 1) * width - 1, 0, 1, Far(l.Size.Y), U'│', body);
  // Without a row there is nowhere to put an item, and the height is a divisor in the loop below.
  if (Far(l.Size.Y) <= 0) return;
  for (int i = std::max<int32_t>(l.TopItem, 0); i < static_cast<int>(items.size()); ++i) {
    // Items run down a column before going on to the next. With 5 rows and TopItem 2, item 9 has
    // slot 7, which is column 1, row 2.
    const int slot = i - l.TopItem, col = slot / Far(l.Size.Y), y = slot % Far(l.Size.Y);
    if (col >= cols) break;
    Style item = body;
    item.selected = current && i == l.Focused;
    const int x = col * width;
    // One cell goes to the blank before the text and, except in the last column, one to the
    // separator. A list 33 wide with 2 columns has a column width of 16: the first gives its text
    // 14 cells, while the last also takes the odd cell left over and gives 16.
    const int room = (col + 1 == cols ? Far(l.Size.X) - x : width - 1) - 1;
    if (item.selected) Fill(c, x, y, room + 1, 1, U' ', item);
    PutText(c, x + 1, y, items[static_cast<size_t>(i)], item, room);
  }
}

void Painter::ScrollBar(const Canvas& c, const TScrollBar& b, const Style& s) {
  Style body = s;
  body.selected = false;
  const bool vertical = Far(b.Size.X) == 1;
  const int length = vertical ? Far(b.Size.Y) : Far(b.Size.X);
  auto at = [&](int i, uint8_t ch) {
    // Control bytes are shown as pictures of the screen font, while the others are characters of
    // the code page and go through the decoder.
    const char32_t g = ch < 32 || ch == 127 ? ScreenFontGlyph(ch) : decoder_.Decode(std::string(1, static_cast<char>(ch)), false).front().c;
    if (vertical)
      Put(c, 0, i, g, body);
    else
      Put(c, i, 0, g, body);
  };
  // Without a length there is no first cell to draw the end on. Below, the track goes first, then
  // the ends and last the thumb, which replaces a cell of the track.
  if (length <= 0) return;
  if (vertical)
    c.ForEachCell(0, 1, 1, length - 2, [&](int, int i) { at(i, b.Chars[2]); });
  else
    c.ForEachCell(1, 0, length - 2, 1, [&](int i, int) { at(i, b.Chars[2]); });
  at(0, b.Chars[0]);
  if (length > 1) at(length - 1, b.Chars[1]);
  if (length > 2) {
    // In 64 bits, because the distance between two stored limits, and its product with the length,
    // can exceed 32 bits.
    const int64_t span = int64_t{b.Max} - b.Min;
    // The thumb moves over offsets 0 to length - 3 between the ends. With length 13, limits 0 and
    // 100 and Value 50, the offset is 50 * 10 / 100 = 5, so it goes in cell 6. An empty or
    // reversed range puts it at the start.
    const int64_t pos = span > 0 ? (int64_t{b.Value} - b.Min) * (length - 3) / span : 0;
    // A Value outside its limits would land on an end or beyond; the clamp keeps the thumb on the
    // track.
    at(1 + static_cast<int>(std::clamp<int64_t>(pos, 0, length - 3)), b.Chars[3]);
  }
}

/// The item's place in the menu, separators counted; -1 when it is not there.
int ItemNumber(const TMenu* menu, const TMenuItem* item) {
  int n = 0;
  for (const TMenuItem* i = menu ? menu->Items.get() : nullptr; i; i = i->Next.get(), ++n)
    if (i == item) return n;
  return -1;
}

void Painter::MenuBar(const Canvas& screen, const TMenuView& bar, const std::vector<const TMenuItem*>& open) {
  // A bar stored without a width is drawn across the whole screen.
  const int width = Far(bar.Size.X) > 0 ? Far(bar.Size.X) : Screen::kColumns;
  const Canvas c = screen.Sub(Far(bar.Origin.X), Far(bar.Origin.Y), width, 1);
  const Style s{Area::kMenu};
  Fill(c, 0, 0, width, 1, U' ', s);
  std::vector<const TMenuItem*> items;
  std::vector<int> numbers;  // each item's place in the menu, separators counted
  std::vector<GlyphText> texts;
  std::vector<int> columns;
  int number = 0;
  for (const TMenuItem* item = bar.Menu ? bar.Menu->Items.get() : nullptr; item; item = item->Next.get(), ++number) {
    // Separators take no place in the bar, but number still goes up for them, so the item numbers
    // in overflow records match the menu's list.
    if (item->Name.empty()) continue;
    items.push_back(item);
    numbers.push_back(number);
    texts.push_back(Decode(item->Name));
    columns.push_back(Columns(texts.back()));
  }
  const std::vector<cell_use::TextPlace> places = cell_use::MenuBarItems(width, columns);
  const int boxes = static_cast<int>(open.size());
  for (size_t i = 0; i < places.size(); ++i) {
    const cell_use::TextPlace& p = places[i];
    Style item = s;
    item.selected = boxes > 0 && open[0] == items[i];
    item.disabled = items[i]->Disabled;
    item.overflow =
        NoteOverflow(screen_, p, "TMenuBar item " + Quoted(items[i]->Name), Overflow::Part::kMenuItem, {}, numbers[i]);
    const int used = std::min(p.needed, p.room);
    // An item that starts too far right has no cell to draw; its overflow was recorded above.
    if (p.room <= 0) continue;
    Put(c, p.x - 1, 0, U' ', item);
    PutText(c, p.x, 0, texts[i], item, p.room);
    if (p.x + used < width) Put(c, p.x + used, 0, U' ', item);
  }
  // The open boxes: the first below its bar item, each further one beside its item.
  int x = 0, y = Far(bar.Origin.Y) + 1;
  // The box starts one column left of the item's text, on the space before it: the first item,
  // with its text at column 2 of the bar, opens a box at column 1.
  for (size_t i = 0; i < places.size(); ++i)
    if (boxes > 0 && items[i] == open[0]) x = Far(bar.Origin.X) + places[i].x - 1;
  Path menuPath;
  const TMenu* parent = bar.Menu;
  for (int level = 0; level < boxes; ++level) {
    const TMenuItem* opened = open[static_cast<size_t>(level)];
    // Looked up in the parent menu, so parent has to be moved down a level only after this box is
    // drawn.
    menuPath.push_back(ItemNumber(parent, opened));
    const TMenu* menu = opened->SubMenu.get();
    const TMenuItem* next = level + 1 < boxes ? open[static_cast<size_t>(level) + 1] : nullptr;
    int row = 0, boxWidth = 0;
    MenuBox(screen, menu, x, y, 0, next, "submenu " + Quoted(opened->Name), menuPath, &row, &boxWidth);
    parent = menu;
    x += boxWidth;
    // The next box starts one row above the opened item, which puts its first item, below the
    // border, level with that item. After the innermost box nothing is open, so row stays 0 and is
    // not used.
    y = row - 1;
  }
}

void Painter::MenuBox(const Canvas& screen, const TMenu* menu, int x, int y, int width, const TMenuItem* open,
                      const std::string& what, const Path& menuPath, int* itemRow, int* boxWidth) {
  std::vector<const TMenuItem*> items;
  std::vector<GlyphText> names, params;
  std::vector<int> nameColumns, paramColumns;
  for (const TMenuItem* item = menu ? menu->Items.get() : nullptr; item; item = item->Next.get()) {
    items.push_back(item);
    names.push_back(Decode(item->Name));
    // A named item without a command is a submenu; the arrow takes the place of the key text and
    // is measured like one. KeyDrawer::Menu uses the same test to decide what to open.
    const bool sub = item->Command == 0 && !item->Name.empty();
    params.push_back(sub ? GlyphText{Glyph{ScreenFontGlyph(0x10)}} : Decode(item->Param, false));
    nameColumns.push_back(Columns(names.back()));
    paramColumns.push_back(Columns(params.back()));
  }
  const int needed = cell_use::MenuBoxWidth(nameColumns, paramColumns);
  const int w = width > 0 ? width : needed;
  const int h = static_cast<int>(items.size()) + 2;
  // May move x and y to keep the box on the screen, so it has to come before the canvas is made
  // and before itemRow is worked out from y.
  cell_use::PlaceMenuBox(Screen::kColumns, w, x, y);
  if (boxWidth) *boxWidth = w;
  const Canvas c = screen.Sub(x, y, w, h);
  const Style s{Area::kMenu};
  Fill(c, 0, 0, w, h, U' ', s);
  const Box& box = kSingleBox;
  DrawBox(c, w, h, box, s);
  for (size_t i = 0; i < items.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (items[i]->Name.empty()) {
      Put(c, 0, row, box.joinLeft, s);
      Fill(c, 1, row, w - 2, 1, box.top, s);
      Put(c, w - 1, row, box.joinRight, s);
      continue;
    }
    Style item = s;
    item.selected = items[i] == open;
    item.disabled = items[i]->Disabled;
    // Given as a row of the screen, not of the box, since the caller places the next box with it.
    if (item.selected && itemRow) *itemRow = y + row;
    const int paramRoom = paramColumns[i] > 0 ? paramColumns[i] + 2 : 0;
    // Both borders with their inner spaces take 4 columns, and a key text takes its own columns
    // plus a gap of 2. In a box 15 wide, a key text of 6 leaves 15 - 4 - 8 = 3 for the name.
    const cell_use::TextPlace p{2, row, std::max(0, w - 4 - paramRoom), nameColumns[i]};
    item.overflow = NoteOverflow(screen_, p, what + " item " + Quoted(items[i]->Name), Overflow::Part::kMenuItem,
                                 menuPath, static_cast<int>(i));
    // Colours the full inner width, so that the highlight of the open item is an unbroken bar.
    Fill(c, 1, row, w - 2, 1, U' ', item);
    PutText(c, 2, row, names[i], item, p.room);
    // The overflow is the name's; the key text must not be marked as cut along with it.
    item.overflow = -1;
    // Ends at column w - 3: in a box 15 wide, a key text of 6 columns takes columns 7 to 12.
    PutText(c, w - 2 - paramColumns[i], row, params[i], item, paramColumns[i]);
  }
  // A box casts a shadow on what lies below it.
  Shadow(screen, TPoint{x, y}, TPoint{w, h});
}

void Painter::StatusLine(const Canvas& screen, const TStatusLine& line, const TStatusDef& def, int defIndex) {
  const int width = Far(line.Size.X) > 0 ? Far(line.Size.X) : Screen::kColumns;
  // The line takes the screen's bottom row, whatever row it was stored at
  // (the compiler stores row 0).
  const Canvas c = screen.Sub(Far(line.Origin.X), kStatusRow, width, 1);
  const Style s{Area::kStatus};
  Fill(c, 0, 0, width, 1, U' ', s);
  std::vector<const TStatusItem*> items;
  std::vector<GlyphText> texts;
  std::vector<int> columns;
  for (const TStatusItem* item = def.Items.get(); item; item = item->Next.get()) {
    // Items without a text are kept here and left to StatusItems to hide, so the positions stay
    // equal to the item numbers in the records.
    items.push_back(item);
    texts.push_back(Decode(item->Text));
    columns.push_back(Columns(texts.back()));
  }
  const std::vector<cell_use::TextPlace> places = cell_use::StatusItems(width, columns);
  for (size_t i = 0; i < places.size(); ++i) {
    const cell_use::TextPlace& p = places[i];
    Style item = s;
    // Noted before the test for shown: an item left out for lack of room has no cells to mark, and
    // this record is what tells of it. The path is the number of the status definition.
    item.overflow = NoteOverflow(screen_, p, "TStatusLine item " + Quoted(items[i]->Text), Overflow::Part::kStatusItem,
                                 {defIndex}, static_cast<int>(i));
    if (p.shown) PutText(c, p.x, 0, texts[i], item, p.room);
  }
}

// ---------------------------------------------------------------------------
// The drawings of one key

struct KeyDrawer {
  // Collects the pictures of one object under one key. The members are references or pointers to
  // the caller's objects, so it must not outlive the call that builds it.
  const TObject& object;
  int key;
  GlyphDecoder& decoder;
  const DrawNames* names;
  std::vector<Drawing>& out;

  /// Whether the key may have one more picture: a menu of a damaged file
  /// can hold more submenus than any source would.
  bool Room() const { return out.size() - first < kMostParts; }

  // Adds a picture, numbered from 0 within the key. The reference is good until the next Start,
  // when the growing vector may move its elements; callers finish one picture before starting
  // another.
  Drawing& Start(const std::string& title) {
    Drawing& d = out.emplace_back();
    d.key = key;
    if (names) d.keyName = names->KeyName(key);
    d.part = static_cast<int>(out.size()) - 1 - first;
    d.title = title;
    return d;
  }
  // How many pictures out held before this key, so that parts and the limit count this key's
  // alone. Its initializer reads out, so it has to stay declared after it.
  size_t first = out.size();

  std::string HelpCtx(int64_t value) const {
    const std::string name = names ? names->HelpCtxName(value) : "";
    return name.empty() ? to_string(value) : name;
  }

  static Canvas Whole(Screen& s) { return Canvas{&s}; }
  // Paints the empty desktop and returns a canvas limited to its rows, so views and their shadows
  // cannot reach the bar or status row. Menus are drawn over it with Whole, in screen coordinates.
  static Canvas Desktop(Screen& s) {
    Canvas c{&s};
    c = c.Sub(0, kDesktopTop, Screen::kColumns, kDesktopRows);
    Fill(c, 0, 0, Screen::kColumns, kDesktopRows, kDesktopFill, Style{Area::kDesktop});
    return c;
  }

  void Menu(const TMenuView& menu) {
    // Every path from the bar down to one submenu, depth first. Each open
    // level keeps its next item on a stack, so deep nesting costs no call depth.
    auto walk = [&](const TMenu* top) {
      // path holds the opened items, and next the item to visit at each level, so next is one
      // entry longer. For a bar with File, holding Recent, and Edit, the pictures are File, File >
      // Recent and Edit.
      std::vector<const TMenuItem*> path;
      std::vector<const TMenuItem*> next{top ? top->Items.get() : nullptr};
      while (!next.empty()) {
        const TMenuItem* item = next.back();
        // The level is finished: leaving it also closes the item that opened it. The top level has
        // no such item, hence the check.
        if (!item) {
          next.pop_back();
          if (!path.empty()) path.pop_back();
          continue;
        }
        // Moves on before going down, so that the walk resumes behind this item when the submenu
        // is finished.
        next.back() = item->Next.get();
        if (item->Command != 0 || item->Name.empty()) continue;
        if (!Room()) return;
        path.push_back(item);
        Drawing& d = Start(TypeNameOf(menu) + ", submenu " + SubmenuPath(path));
        Painter p(d.screen, decoder);
        Desktop(d.screen);
        p.MenuBar(Whole(d.screen), menu, path);
        const TMenu* sub = item->SubMenu.get();
        // A submenu without items adds a null entry, which the next turn removes together with its
        // item in path.
        next.push_back(sub ? sub->Items.get() : nullptr);
      }
    };
    const bool bar = dynamic_cast<const TMenuBar*>(&menu) != nullptr;
    if (bar) {
      // The bar with nothing open is the first picture; d is not used after walk, which starts
      // further ones.
      Drawing& d = Start(TypeNameOf(menu));
      Painter p(d.screen, decoder);
      Desktop(d.screen);
      p.MenuBar(Whole(d.screen), menu, {});
      walk(menu.Menu);
      return;
    }
    Drawing& d = Start(TypeNameOf(menu));
    Painter p(d.screen, decoder);
    Desktop(d.screen);
    // The place is worked out within the desktop, so the desktop's first row is added when drawing
    // on the whole screen. The stored width is kept, which can cut names; a width of 0 sizes the
    // box to its items.
    const TPoint at = CentredOrigin(TPoint{Screen::kColumns, kDesktopRows}, menu);
    p.MenuBox(Whole(d.screen), menu.Menu, Far(at.X), Far(at.Y) + kDesktopTop, Far(menu.Size.X), nullptr,
              TypeNameOf(menu), {});
  }

  std::string SubmenuPath(const std::vector<const TMenuItem*>& path) const {
    std::string s;
    // A Painter needs a screen, but Quoted writes nothing to it.
    Screen scratch;
    Painter p(scratch, decoder);
    for (const TMenuItem* item : path) s += (s.empty() ? "" : " > ") + p.Quoted(item->Name);
    return s;
  }

  void Status(const TStatusLine& line) {
    int index = 0;
    // Gives one picture per definition, in list order; index goes up with it and becomes the path
    // in overflow records.
    for (const TStatusDef* def = line.Defs.get(); def && Room(); def = def->Next.get(), ++index) {
      Drawing& d = Start("TStatusLine, help contexts " + HelpCtx(def->Min) + " to " + HelpCtx(def->Max));
      Painter p(d.screen, decoder);
      Desktop(d.screen);
      p.StatusLine(Whole(d.screen), line, *def, index);
    }
  }

  void Other(const TView& view) {
    std::string title = TypeNameOf(view);
    Screen scratch;
    Painter quoter(scratch, decoder);
    if (auto* w = dynamic_cast<const TWindow*>(&view); w && !w->Title.empty()) title += " " + quoter.Quoted(w->Title);
    Drawing& d = Start(title);
    Painter p(d.screen, decoder);
    const Canvas desk = Desktop(d.screen);
    // Drawn at the place CentredOrigin gives, whatever origin is stored. The path starts empty, so
    // a direct subview has a single number and its own subviews two.
    p.View(desk, view, CentredOrigin(TPoint{Screen::kColumns, kDesktopRows}, view), {});
    if (auto* g = dynamic_cast<const TGroup*>(&view); g && g->Current)
      d.current = "subview " + to_string(g->IndexOf(g->Current)) + ", " + TypeNameOf(*g->Current);
  }

  void Draw() {
    auto* view = dynamic_cast<const TView*>(&object);
    // An object that is not a view gives no pictures, and DrawObject returns an empty list.
    if (!view) return;
    // Menus and status lines are views too, so they must be picked out before Other, which would
    // draw them as a single plain view.
    if (auto* menu = dynamic_cast<const TMenuView*>(view)) return Menu(*menu);
    if (auto* line = dynamic_cast<const TStatusLine*>(view)) return Status(*line);
    if (dynamic_cast<const TUpperTable*>(view)) return;  // a table of letters, not a picture
    Other(*view);
  }
};

}  // namespace

// names may be null; pictures then have no key name, and help contexts appear as numbers. The list
// starts empty on each call, so parts count from 0.
std::vector<Drawing> DrawObject(const TObject& object, int key, GlyphDecoder& decoder, const DrawNames* names) {
  std::vector<Drawing> out;
  KeyDrawer{object, key, decoder, names, out}.Draw();
  return out;
}

}  // namespace drawing
