// The main window's controls: where each lies on the skin, how it looks, and
// which handler of the console its events reach.

#include <utility>

#include "windows/MainWindow.h"

namespace qv {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Turns a position and size into edges: Place(8, 32, 169, 37) gives left 8, top 32, right 177,
// bottom 69, with right and bottom just outside the area.
constexpr RECT Place(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

}  // namespace

// Defines one helper per kind of control, then creates the controls from top to bottom of the
// stacking order, so moving a call changes what covers what. Ids count up from 1 in the same
// order: lists 1 to 4, labels 5 to 12, pictures 13 to 20, areas 21 to 23. Entry boxes take no id.
void MainWindow::CreateControls() {
  HINSTANCE instance = parts_.instance;
  HWND parent = hwnd();
  int id = 1;
  auto label = [&](SkinPart& part, RECT place, const char* caption, COLORREF colour) {
    SkinPartDesc desc;
    desc.place = place;
    // A borrowed handle: skin_ keeps ownership and has to stay loaded while the parts use it.
    desc.backdrop = skin_.get();
    desc.font = smallFont_.get();
    desc.textColor = colour;
    desc.caption = caption;
    part.Create(instance, parent, id++, std::move(desc));
  };
  auto area = [&](SkinPart& part, const char* name, RECT place, void (Console::*handler)()) {
    SkinPartDesc desc;
    desc.name = name;
    desc.place = place;
    desc.backdrop = skin_.get();
    // The handler is captured by value, since the helper's parameter is gone when the click comes.
    // Fire looks up console_ at that moment, so controls can be created before Attach.
    desc.onClick = [this, handler] { Fire(handler); };
    part.Create(instance, parent, id++, std::move(desc));
  };
  auto picture = [&](SkinPart& part, const char* name, RECT place, int index, void (Console::*onClick)(),
                     void (Console::*onMouseDown)()) {
    SkinPartDesc desc;
    desc.name = name;
    desc.place = place;
    desc.picture = buttons_[static_cast<std::size_t>(index)].get();
    // A null handler leaves the callback unset, so a picture reacts only to the events it was
    // given.
    if (onClick) desc.onClick = [this, onClick] { Fire(onClick); };
    if (onMouseDown) desc.onMouseDown = [this, onMouseDown] { Fire(onMouseDown); };
    part.Create(instance, parent, id++, std::move(desc));
  };
  auto list = [&](ListBoxView& view, ListBox& model, RECT place, SkinPart& counter, int background,
                  void (Console::*dblClick)()) {
    ListBoxViewDesc desc;
    // Points into the server state, which must outlive the views: they read the model on each Sync
    // and reset its callback when destroyed.
    desc.model = &model;
    desc.place = place;
    desc.font = smallFont_.get();
    desc.background = background;
    desc.counter = &counter;
    desc.onDblClick = [this, dblClick] { Fire(dblClick); };
    view.Create(instance, parent, id++, std::move(desc));
  };
  auto box = [&](EntryBox& entry, RECT place, DWORD style, int background,
                 bool (Console::*keyPress)(unsigned char)) {
    EntryBoxDesc desc;
    desc.place = place;
    desc.style = style;
    desc.font = boxFont_.get();
    desc.background = background;
    // Without a console the result is true, the same as a handler that returned true; otherwise
    // the console's own answer is passed on.
    desc.onKey = [this, keyPress](unsigned char key) { return !console_ || (console_->*keyPress)(key); };
    entry.Create(instance, parent, std::move(desc));
  };

  // Windowed controls lie above the labels and pictures, which are drawn on
  // the skin itself.
  ServerState& state = parts_.state;
  list(lists_[0], state.List2, Place(8, 32, 169, 37), label10_, COLOR_WINDOWFRAME, &Console::List2_dblClick);
  list(lists_[1], state.List4, Place(184, 32, 137, 37), label2_, COLOR_WINDOWTEXT, &Console::List4_DblClick);
  list(lists_[2], state.List7, Place(8, 84, 169, 37), label6_, COLOR_WINDOWTEXT, &Console::List7_DblClick);
  list(lists_[3], state.List5, Place(184, 84, 137, 37), label4_, COLOR_MENUTEXT, &Console::List5_DblClick);
  box(richText1_, Place(256, 127, 65, 19), ES_AUTOHSCROLL, COLOR_MENUTEXT, &Console::RichText1_KeyPress);
  box(chat_, Place(8, 147, 265, 19), ES_MULTILINE | ES_AUTOVSCROLL, COLOR_WINDOWFRAME, &Console::Chat_KeyPress);

  // GetSysColor is read once, here, so the colour handed over is a fixed value and does not follow
  // a later change of the system colours.
  label(label8_, Place(8, 16, 81, 17), "Requests  Pending:", GetSysColor(COLOR_BTNFACE));
  label(label10_, Place(160, 16, 17, 17), "0", gdi::kLightGrey);
  label(label1_, Place(184, 16, 73, 17), "Lists Pending:", gdi::kLightGrey);
  label(label2_, Place(304, 16, 17, 17), "0", GetSysColor(COLOR_INACTIVEBORDER));
  label(label5_, Place(8, 72, 81, 17), "Finds Pending:", gdi::kLightGrey);
  label(label6_, Place(160, 72, 17, 17), "0", kBlack);
  label(label3_, Place(184, 72, 41, 17), "Banned:", kBlack);
  label(label4_, Place(304, 72, 17, 17), "0", gdi::kLightGrey);

  picture(image3_, "Image3", Place(8, 125, 50, 19), 0, &Console::Image3_Click, nullptr);
  picture(image4_, "Image4", Place(59, 126, 34, 19), 1, &Console::Image4_Click, nullptr);
  // Reaches from x 96 to 172 while Image6 starts at 170. Being created first, Image5 lies on top
  // in the two shared columns.
  picture(image5_, "Image5", Place(96, 126, 76, 19), 2, &Console::Image5_Click, nullptr);
  picture(image6_, "Image6", Place(170, 126, 51, 20), 3, &Console::Image6_Click, nullptr);
  picture(image7_, "Image7", Place(224, 126, 28, 19), 4, &Console::Image7_Click, nullptr);
  picture(image8_, "Image8", Place(280, 146, 37, 20), 5, &Console::Image8_Click, nullptr);
  // The overlays, parked right of the visible area until the console moves them.
  picture(image2_, "Image2", Place(kImage2Design.left, kImage2Design.top, 34, 19), 6, nullptr,
          &Console::Image2_MouseDown);
  picture(image1_, "Image1", Place(kImage1Design.left, kImage1Design.top, 76, 19), 7, &Console::Image1_Click,
          nullptr);

  // The bare click areas over the painted buttons come last and so lie lowest:
  // the list counter that one of them overlaps stays readable.
  area(label12_, "Label12", Place(273, 5, 18, 17), &Console::Label12_Click);
  // Spans x 292 to 311 and y 5 to 22, while the counter label2_ starts at x 304 and y 16, so they
  // share a corner. Created before this area, the counter stays on top there.
  area(label9_, "Label9", Place(292, 5, 19, 17), &Console::Label9_Click);
  area(label11_, "Label11", Place(312, 5, 18, 17), &Console::Label11_Click);
  // The counters now exist: show what the lists hold.
  for (ListBoxView& view : lists_) view.Sync();
}

void MainWindow::Fire(void (Console::*handler)()) {
  // Events that arrive before Attach are dropped.
  if (console_) (console_->*handler)();
}

}  // namespace qv
