// Finds the top-level window with a given title on the X display, prints the sizes of the
// icon it carries (once it has one, within the time given), and asks it to close the way a window
// manager's close button does (WM_DELETE_WINDOW). Exits 0 once the request is sent, 1 if no such
// window appears.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Title(Display* display, Window window) {
  const Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, left;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count,
                         &left, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

// Searches the window tree, since without a window manager the top level is the root's child.
Window Find(Display* display, Window parent, const std::string& title) {
  Window root, grandparent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &grandparent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    if (Title(display, children[i]) == title) found = children[i];
    if (found == 0) found = Find(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// _NET_WM_ICON holds images one after another: width, height, then width × height pixels.
// Gives the sizes, nothing while the window has no icon yet.
std::string IconSizes(Display* display, Window window) {
  const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type;
  int format;
  unsigned long count, left;
  unsigned char* data = nullptr;
  std::string sizes;
  if (XGetWindowProperty(display, window, net_wm_icon, 0, 1 << 24, False, XA_CARDINAL, &type,
                         &format, &count, &left, &data) == Success &&
      data != nullptr) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i + 1 < count;) {
      sizes += " " + std::to_string(values[i]) + "x" + std::to_string(values[i + 1]);
      i += 2 + values[i] * values[i + 1];
    }
  }
  if (data != nullptr) XFree(data);
  return sizes;
}

// A window may vanish while the tree is searched (a program's short-lived windows as it
// starts): the request about it fails, and the search goes on instead of ending the helper.
int IgnoreVanishedWindow(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TITLE SECONDS\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  XSetErrorHandler(IgnoreVanishedWindow);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open display\n");
    return 2;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
  Window window = 0;
  while ((window = Find(display, DefaultRootWindow(display), argv[1])) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "no window titled %s\n", argv[1]);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // A program may give its window the icon a moment after the title.
  std::string icons;
  while ((icons = IconSizes(display, window)).empty() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::printf("icon:%s\n", icons.c_str());

  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
