// End to end: the real velmo program, started twice as a child process on a
// private X server with a temporary HOME.
//
// First run: the keyboard (XTest key events, as a user's typing) enters
// LINE, 0,0, 200,100 and Enter into the command line, SAVEAS with a typed
// .vlxml name (FILEDIA is 0 in the temporary systemvars.json) and QUIT. The
// saved file is read back with the native loader. Second run: the program
// gets the file as its argument, ZE is typed, and a screenshot of the
// drawing view shows the line's pixels where WorldToScreen puts them for a
// canvas of the view's size.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/CanvasHost.h"
#include "entities/CADLine.h"
#include "entities/DrawObjectClasses.h"
#include "formats/native/VLMLDocument.h"
#include "support/TempDir.h"

// Xlib's macros (KeyPress, CursorShape, ...) come after the program's headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace velmo::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void Sleep(std::chrono::milliseconds Ms) { std::this_thread::sleep_for(Ms); }

// --- The child process ----------------------------------------------------------------------

class Program {
 public:
  Program(const std::string& Home, const std::vector<std::string>& Args) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      if (v.rfind("HOME=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("VELMO_SPLASH=", 0) == 0) continue;
      env.push_back(v);
    }
    env.push_back("HOME=" + Home);
    env.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<std::string> argv = {VELMO_PROGRAM};
    argv.insert(argv.end(), Args.begin(), Args.end());
    std::vector<char*> a, e;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (std::string& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    const int rc = posix_spawn(&pid_, VELMO_PROGRAM, nullptr, nullptr, a.data(), e.data());
    if (rc != 0) pid_ = -1;
  }
  ~Program() {
    if (Running()) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  pid_t Pid() const { return pid_; }
  bool Running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = status;
      return false;
    }
    return true;
  }
  // True when the program ended by itself within the time, with code 0.
  bool WaitForCleanExit(std::chrono::seconds Limit) {
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (Running() && std::chrono::steady_clock::now() < end) Sleep(50ms);
    return exited_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

// --- The X display: windows, keys, pointer, screenshots -----------------------------------

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xRRGGBB
  std::uint32_t At(int X, int Y) const {
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) return 0xFFFFFF;
    return Pixels[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(X)];
  }
  static bool IsBlack(std::uint32_t C) { return ((C >> 16) & 0xFF) <= 8 && ((C >> 8) & 0xFF) <= 8 && (C & 0xFF) <= 8; }
  static bool IsBright(std::uint32_t C) {
    return ((C >> 16) & 0xFF) >= 128 || ((C >> 8) & 0xFF) >= 128 || (C & 0xFF) >= 128;
  }
};

// Windows come and go while the test looks at them: a request about a
// window that has just closed fails with BadWindow (or BadDrawable, BadMatch
// for a grab), which the caller sees as a failed call. Xlib's default
// handler would end the test process instead.
int IgnoreVanishedWindows(Display* /*D*/, XErrorEvent* E) {
  if (E->error_code == BadWindow || E->error_code == BadDrawable || E->error_code == BadMatch) return 0;
  std::fprintf(stderr, "X error %d (request %d)\n", E->error_code, E->request_code);
  return 0;
}

class XDisplay {
 public:
  XDisplay() : d_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreVanishedWindows); }
  ~XDisplay() {
    if (d_ != nullptr) XCloseDisplay(d_);
  }
  bool Open() const { return d_ != nullptr; }

  // The viewable top-level window of Pid at least MinWidth wide; 0 when none.
  Window FindWindow(pid_t Pid, int MinWidth) {
    const Atom pidAtom = XInternAtom(d_, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attrs;
      if (!XGetWindowAttributes(d_, children[i], &attrs) || attrs.map_state != IsViewable || attrs.width < MinWidth)
        continue;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                             &data) == Success &&
          data != nullptr) {
        if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == Pid) found = children[i];
        XFree(data);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // A viewable top-level window of Pid other than Main (a dialog); 0 when
  // none.
  Window FindOtherWindow(pid_t Pid, Window Main) {
    const Atom pidAtom = XInternAtom(d_, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(d_, DefaultRootWindow(d_), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count; ++i) {
      if (children[i] == Main) continue;
      XWindowAttributes attrs;
      if (!XGetWindowAttributes(d_, children[i], &attrs) || attrs.map_state != IsViewable || attrs.width < 100)
        continue;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                             &data) == Success &&
          data != nullptr) {
        if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == Pid) found = children[i];
        XFree(data);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  // Waits for a dialog of P other than Main, or for the one shown to be
  // replaced by another (Previous): the newest such window, or 0.
  Window WaitForDialog(Program& P, Window Main, Window Previous, std::chrono::seconds Limit) {
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < end && P.Running()) {
      if (Window w = FindOtherWindow(P.Pid(), Main); w != 0 && w != Previous) return w;
      Sleep(100ms);
    }
    return 0;
  }

  void Key(KeySym Sym) {
    const KeyCode code = XKeysymToKeycode(d_, Sym);
    XTestFakeKeyEvent(d_, code, True, CurrentTime);
    XTestFakeKeyEvent(d_, code, False, CurrentTime);
    XSync(d_, False);
    Sleep(400ms);
  }

  Window WaitForWindow(Program& P, int MinWidth, std::chrono::seconds Limit) {
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < end && P.Running()) {
      if (Window w = FindWindow(P.Pid(), MinWidth)) return w;
      Sleep(100ms);
    }
    return 0;
  }

  void Focus(Window W) {
    XSetInputFocus(d_, W, RevertToParent, CurrentTime);
    XSync(d_, False);
    Sleep(300ms);
  }

  void MovePointer(int X, int Y) {
    XTestFakeMotionEvent(d_, DefaultScreen(d_), X, Y, CurrentTime);
    XSync(d_, False);
  }

  // Types Text as key presses; "\n" is Enter.
  void Type(const std::string& Text) {
    for (const char c : Text) {
      const KeySym sym = c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
      const KeyCode code = XKeysymToKeycode(d_, sym);
      if (code == 0) continue;
      const bool shift = XkbKeycodeToKeysym(d_, code, 0, 0) != sym;
      const KeyCode shiftCode = XKeysymToKeycode(d_, XK_Shift_L);
      if (shift) XTestFakeKeyEvent(d_, shiftCode, True, CurrentTime);
      XTestFakeKeyEvent(d_, code, True, CurrentTime);
      XTestFakeKeyEvent(d_, code, False, CurrentTime);
      if (shift) XTestFakeKeyEvent(d_, shiftCode, False, CurrentTime);
      XSync(d_, False);
      Sleep(c == '\n' ? 400ms : 30ms);
    }
  }

  Image Grab(Window W) {
    Image img;
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(d_, W, &attrs)) return img;
    XImage* x = XGetImage(d_, W, 0, 0, static_cast<unsigned>(attrs.width), static_cast<unsigned>(attrs.height),
                          AllPlanes, ZPixmap);
    if (x == nullptr) return img;
    img.Width = attrs.width;
    img.Height = attrs.height;
    img.Pixels.resize(static_cast<std::size_t>(img.Width) * static_cast<std::size_t>(img.Height));
    for (int y = 0; y < img.Height; ++y)
      for (int xx = 0; xx < img.Width; ++xx) {
        const unsigned long p = XGetPixel(x, xx, y);
        const auto channel = [p](unsigned long Mask) {
          if (Mask == 0) return 0u;
          int shift = 0;
          while (((Mask >> shift) & 1u) == 0) ++shift;
          return static_cast<unsigned>((p & Mask) >> shift) & 0xFFu;
        };
        img.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.Width) + static_cast<std::size_t>(xx)] =
            (channel(x->red_mask) << 16) | (channel(x->green_mask) << 8) | channel(x->blue_mask);
      }
    XDestroyImage(x);
    return img;
  }

 private:
  Display* d_;
};

// --- The drawing view in a screenshot ---------------------------------------------------------

struct Region {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// The drawing area of the empty view: the black rectangle. Each row's
// longest run of black pixels is taken; the run most rows share is the
// view's width, and the rows that have it its height.
Region FindBlackRegion(const Image& Img) {
  std::map<std::pair<int, int>, int> votes;
  std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(Img.Height), {0, 0});
  for (int y = 0; y < Img.Height; ++y) {
    int best = 0, bestStart = 0, start = -1;
    for (int x = 0; x <= Img.Width; ++x) {
      const bool black = x < Img.Width && Image::IsBlack(Img.At(x, y));
      if (black && start < 0) start = x;
      if (!black && start >= 0) {
        if (x - start > best) {
          best = x - start;
          bestStart = start;
        }
        start = -1;
      }
    }
    runs[static_cast<std::size_t>(y)] = {bestStart, best};
    if (best >= 200) ++votes[{bestStart, best}];
  }
  Region r;
  int bestVotes = 0;
  std::pair<int, int> run{0, 0};
  for (const auto& [k, v] : votes)
    if (v > bestVotes) {
      bestVotes = v;
      run = k;
    }
  if (bestVotes == 0) return r;
  int top = -1, bottom = -1;
  for (int y = 0; y < Img.Height; ++y)
    if (runs[static_cast<std::size_t>(y)] == run) {
      if (top < 0) top = y;
      bottom = y;
    }
  r.X = run.first;
  r.Width = run.second;
  r.Y = top;
  r.Height = bottom - top + 1;
  return r;
}

class FixedHost : public ICanvasHost {
 public:
  FixedHost(int W, int H) : w_(W), h_(H) {}
  void RequestRepaint() override {}
  int ClientWidth() const override { return w_; }
  int ClientHeight() const override { return h_; }
  std::int64_t TickCount() const override { return 0; }
  void SetCursor(TCursorShape) override {}

 private:
  int w_, h_;
};

// A bright pixel within Radius of (X, Y).
bool BrightNear(const Image& Img, int X, int Y, int Radius) {
  for (int dy = -Radius; dy <= Radius; ++dy)
    for (int dx = -Radius; dx <= Radius; ++dx)
      if (Image::IsBright(Img.At(X + dx, Y + dy))) return true;
  return false;
}

void WriteText(const fs::path& File, const std::string& Text) {
  fs::create_directories(File.parent_path());
  WriteFileText(File, Text);
}

TEST(VelmoSession, DrawSaveQuitReopenShowsTheLine) {
  XDisplay x;
  ASSERT_TRUE(x.Open()) << "no X display";
  RegisterCoreEntityClasses();
  RegisterNativeDrawingFiles();
  TempDir home;
  const fs::path config = home / ".config" / "Velmo";
  WriteText(config / "settings.json",
            R"({"window": {"left": 0, "top": 0, "width": 1000, "height": 700},
                "ucsIcon": {"visible": false}, "viewCube": {"visible": false}})");
  // File names are typed at the command line.
  WriteText(config / "systemvars.json", R"({"FILEDIA": 0})");
  const std::string drawing = (home / "drawings" / "first line.vlxml").string();
  fs::create_directories(home / "drawings");

  // --- First run: draw, save as, quit --------------------------------------------------------
  Region view;
  {
    Program velmo(home.Path().string(), {});
    ASSERT_GT(velmo.Pid(), 0);
    const Window w = x.WaitForWindow(velmo, 900, 90s);
    ASSERT_NE(w, 0u) << "the main window did not appear";
    x.MovePointer(1270, 1015);  // away from the drawing view: no cross-hair
    // The empty view is painted once the first-show work has run.
    for (int i = 0; i < 300 && view.Width < 300; ++i) {
      Sleep(100ms);
      view = FindBlackRegion(x.Grab(w));
    }
    // On a busy machine the layout may still settle after the first paint:
    // the view counts once three grabs in a row agree.
    for (int same = 0, i = 0; same < 3 && i < 100; ++i) {
      Sleep(200ms);
      const Region again = FindBlackRegion(x.Grab(w));
      const bool equal = again.X == view.X && again.Y == view.Y && again.Width == view.Width &&
                         again.Height == view.Height;
      same = equal ? same + 1 : 0;
      view = again;
    }
    ASSERT_GE(view.Width, 300);
    ASSERT_GE(view.Height, 200);
    x.Focus(w);
    x.Type("line\n0,0\n200,100\n\n");
    x.Type("saveas\n");
    x.Type(drawing + "\n");
    for (int i = 0; i < 100 && !fs::exists(drawing); ++i) Sleep(100ms);
    ASSERT_TRUE(fs::exists(drawing)) << "SAVEAS wrote nothing";
    x.Type("quit\n");
    EXPECT_TRUE(velmo.WaitForCleanExit(30s)) << "the program did not end by QUIT";
  }

  // The native loader finds the one line.
  TCADCanvas saved;
  LoadVLMLFile(saved, drawing);
  ASSERT_EQ(saved.Objects().Count(), 1);
  auto* line = dynamic_cast<TCADLine*>(saved.Objects()[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetStartPoint(), (TPoint3D{0, 0, 0}));
  EXPECT_EQ(line->GetEndPoint(), (TPoint3D{200, 100, 0}));
  // The user's files were written at shutdown.
  EXPECT_TRUE(fs::exists(config / "settings.json"));
  EXPECT_NE(ReadFileText(config / "settings.json").find("first line.vlxml"), std::string::npos);

  // --- Second run: the file from the command line, zoomed to its extents ----------------------
  {
    Program velmo(home.Path().string(), {drawing});
    const Window w = x.WaitForWindow(velmo, 900, 90s);
    ASSERT_NE(w, 0u);
    x.MovePointer(1270, 1015);
    // The drawing's tab is made after the window is first shown.
    for (int i = 0; i < 50 && FindBlackRegion(x.Grab(w)).Width < 300; ++i) Sleep(100ms);
    Sleep(1000ms);
    x.Focus(w);
    x.Type("ze\n");

    // The view's client area: the black drawing area with the left and
    // bottom rulers (and the one-pixel line that edges each) around it.
    TCADCanvas probe;
    LoadVLMLFile(probe, drawing);
    const int ruler = probe.RulerVisible ? probe.RulerSize + 1 : 0;
    FixedHost sized(view.Width + ruler, view.Height + ruler);
    probe.SetHost(&sized);
    probe.ZoomExtents();
    const int left = view.X - ruler;
    const int top = view.Y;
    const int samples = 9;
    // Where the line must be lit, at tenths of its length.
    auto lineFound = [&](const Image& Shot) {
      int n = 0;
      for (int i = 1; i <= samples; ++i) {
        const double t = static_cast<double>(i) / (samples + 1);
        const TPoint s = probe.WorldToScreen({200 * t, 100 * t, 0});
        n += BrightNear(Shot, left + s.X, top + s.Y, 3) ? 1 : 0;
      }
      return n;
    };
    Image shot = x.Grab(w);
    for (int i = 1; i <= 150 && lineFound(shot) < samples; ++i) {
      Sleep(100ms);
      // On a slow machine the drawing's tab may have come after the first
      // ZE: zooming again changes nothing once it is right.
      if (i % 30 == 0) {
        x.Focus(w);
        x.Type("ze\n");
      }
      shot = x.Grab(w);
    }
    int found = 0;
    for (int i = 1; i <= samples; ++i) {
      const double t = static_cast<double>(i) / (samples + 1);
      const TPoint s = probe.WorldToScreen({200 * t, 100 * t, 0});
      const bool bright = BrightNear(shot, left + s.X, top + s.Y, 3);
      found += bright ? 1 : 0;
      EXPECT_TRUE(bright) << "no line pixel near (" << left + s.X << ", " << top + s.Y << ") at t = " << t;
      // Away from the line (40 units above it, or below it in the upper
      // half of the view) the view is dark.
      const TPoint off = probe.WorldToScreen({200 * t, 100 * t + (t <= 0.5 ? 40 : -40), 0});
      EXPECT_FALSE(BrightNear(shot, left + off.X, top + off.Y, 1)) << "bright pixel off the line at t = " << t;
    }
    EXPECT_EQ(found, samples);
    probe.SetHost(nullptr);
    x.Type("quit\n");
    EXPECT_TRUE(velmo.WaitForCleanExit(30s));
  }
}

// Modify commands in the real program, typed as a user types them: COPY
// with two placements, MOVE of everything, OFFSET of one line picked by a
// typed point; the saved drawing holds what they made.
TEST(VelmoSession, CopyMoveOffsetAndSave) {
  XDisplay x;
  ASSERT_TRUE(x.Open()) << "no X display";
  RegisterCoreEntityClasses();
  RegisterNativeDrawingFiles();
  TempDir home;
  const fs::path config = home / ".config" / "Velmo";
  WriteText(config / "settings.json",
            R"({"window": {"left": 0, "top": 0, "width": 1000, "height": 700},
                "ucsIcon": {"visible": false}, "viewCube": {"visible": false}})");
  WriteText(config / "systemvars.json", R"({"FILEDIA": 0})");
  const std::string drawing = (home / "drawings" / "modified.vlxml").string();
  fs::create_directories(home / "drawings");
  {
    Program velmo(home.Path().string(), {});
    ASSERT_GT(velmo.Pid(), 0);
    const Window w = x.WaitForWindow(velmo, 900, 90s);
    ASSERT_NE(w, 0u) << "the main window did not appear";
    x.MovePointer(1270, 1015);
    for (int i = 0; i < 300 && FindBlackRegion(x.Grab(w)).Width < 300; ++i) Sleep(100ms);
    Sleep(1000ms);
    x.Focus(w);
    x.Type("line\n0,0\n200,100\n\n");
    x.Type("copy\nall\n\n0,0\n0,50\n0,100\n\n");
    x.Type("move\nall\n\n0,0\n10,0\n");
    x.Type("offset\n5\n110,50\n110,0\n\n");
    x.Type("saveas\n");
    x.Type(drawing + "\n");
    for (int i = 0; i < 100 && !fs::exists(drawing); ++i) Sleep(100ms);
    ASSERT_TRUE(fs::exists(drawing)) << "SAVEAS wrote nothing";
    x.Type("quit\n");
    EXPECT_TRUE(velmo.WaitForCleanExit(30s)) << "the program did not end by QUIT";
  }
  TCADCanvas saved;
  LoadVLMLFile(saved, drawing);
  ASSERT_EQ(saved.Objects().Count(), 4);
  const auto start = [&](int I) { return saved.Objects()[I]->GetPoint(0); };
  EXPECT_EQ(start(0), (TPoint3D{10, 0, 0}));
  EXPECT_EQ(start(1), (TPoint3D{10, 50, 0}));
  EXPECT_EQ(start(2), (TPoint3D{10, 100, 0}));
  // The offset copy lies 5 units below the first line.
  const TPoint3D p = start(3);
  EXPECT_NEAR(p.X, 10 + 5 / std::sqrt(5.0), 1e-9);
  EXPECT_NEAR(p.Y, -10 / std::sqrt(5.0), 1e-9);
}

// SAVEAS through the file dialog on a drawing opened from d.vlxml, with a
// d.vlz beside it: the dialog offers "d.vlxml" under the first type
// (*.vlz), which forces the extension. Accepting asks about replacing
// d.vlz, the file that would be written; No leaves both files as they were.
TEST(VelmoSession, SaveAsWithAnotherTypeAsksAboutTheFileItWouldReplace) {
  XDisplay x;
  ASSERT_TRUE(x.Open()) << "no X display";
  RegisterCoreEntityClasses();
  RegisterNativeDrawingFiles();
  TempDir home;
  const fs::path config = home / ".config" / "Velmo";
  WriteText(config / "settings.json",
            R"({"window": {"left": 0, "top": 0, "width": 1000, "height": 700},
                "ucsIcon": {"visible": false}, "viewCube": {"visible": false}})");
  fs::create_directories(home / "drawings");
  const std::string mine = (home / "drawings" / "d.vlxml").string();
  const std::string other = (home / "drawings" / "d.vlz").string();
  {
    TCADCanvas c;
    c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{0, 0, 0}, TPoint3D{10, 10, 0}));
    c.SaveDrawingFile(mine);
    c.AddObject(std::make_unique<TCADLine>(&c, TPoint3D{0, 10, 0}, TPoint3D{10, 0, 0}));
    c.SaveDrawingFile(other);
  }
  const std::string mineBytes = ReadFileText(mine);
  const std::string otherBytes = ReadFileText(other);

  Program velmo(home.Path().string(), {mine});
  const Window w = x.WaitForWindow(velmo, 900, 90s);
  ASSERT_NE(w, 0u) << "the main window did not appear";
  x.MovePointer(1270, 1015);
  for (int i = 0; i < 50 && FindBlackRegion(x.Grab(w)).Width < 300; ++i) Sleep(100ms);
  Sleep(1500ms);
  x.Focus(w);
  x.Type("saveas\n");
  const Window dialog = x.WaitForDialog(velmo, w, 0, 30s);
  ASSERT_NE(dialog, 0u) << "no Save As dialog";
  Sleep(1000ms);
  x.Focus(dialog);
  x.Key(XK_Return);  // "d.vlxml" as offered, the type still "Velmo Drawing (*.vlz)"
  const Window question = x.WaitForDialog(velmo, w, dialog, 30s);
  ASSERT_NE(question, 0u) << "no question before replacing d.vlz";
  Sleep(500ms);
  x.Focus(question);
  x.Key(XK_Escape);  // No
  for (int i = 0; i < 30 && x.FindOtherWindow(velmo.Pid(), w) != 0; ++i) Sleep(100ms);
  // One question, about d.vlz: after its No no dialog is left open.
  EXPECT_EQ(x.FindOtherWindow(velmo.Pid(), w), 0u) << "a dialog is still open";
  EXPECT_EQ(ReadFileText(other), otherBytes) << "d.vlz was replaced without a Yes";
  EXPECT_EQ(ReadFileText(mine), mineBytes);
  x.Focus(w);
  x.Type("quit\n");
  EXPECT_TRUE(velmo.WaitForCleanExit(30s));
}

}  // namespace
}  // namespace velmo::test
