/*
 * Reads back what the X server holds for a window, so that a test can compare it with what it
 * drew. Both queries pass a callback to one helper, which opens its own display connection, runs
 * the callback on the first direct child of the root window with the title, and closes the
 * connection. Without a display or a match the callback does not run and the caller's empty result
 * stands.
 */
#include "tests/support/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace orvel::test {
namespace {

// Runs what with the top-level window of that title, when there is one.
void WithWindow(const std::string& title, const std::function<void(Display*, ::Window)>& what) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  ::Window found = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) && name) {
        if (title == name) found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  if (found) what(display, found);
  XCloseDisplay(display);
}

}  // namespace

std::vector<std::uint32_t> ScreenPixels(const std::string& title, int width, int height) {
  std::vector<std::uint32_t> out;
  WithWindow(title, [&](Display* display, ::Window window) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return;
    // The mask drops anything above the 24 colour bits, so pixels compare equal whatever the
    // server keeps in the top byte.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
  });
  return out;
}

std::pair<int, int> ScreenWindowSize(const std::string& title) {
  std::pair<int, int> size{0, 0};
  WithWindow(title, [&](Display* display, ::Window window) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, window, &a)) size = {a.width, a.height};
  });
  return size;
}

}  // namespace orvel::test
