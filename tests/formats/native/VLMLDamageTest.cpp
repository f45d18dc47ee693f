// Damaged and hostile documents and failed saves: a cut file, wrong counts
// and hostile numbers give a clear error or a bounded drawing, never a
// crash, a hang or an unbounded allocation; a save that fails leaves the
// file the user had; texts XML cannot hold never make a file unreadable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <new>

#include "VLMLDrawingSupport.h"
#include "formats/native/GzipFile.h"

namespace {

namespace fs = std::filesystem;
using velmo::test::ReadFileText;
using velmo::test::TempDir;
using velmo::test::WriteFileText;
using vlmltest::NativeCodecTest;

// Outcomes of a bounded run in a child process.
constexpr int kLoaded = 0;
constexpr int kRaised = 1;
constexpr int kOutOfMemory = 3;
constexpr int kDrawingChanged = 4;

// Runs Body in a forked child with a time limit (SIGALRM after Seconds), an
// address-space limit (an unbounded allocation fails there) and no core
// dumps; returns the child's exit code, or 128 + the signal that ended it.
int RunBounded(const std::function<int()>& Body, unsigned Seconds = 10) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(Seconds);
    rlimit as{};
    as.rlim_cur = as.rlim_max = rlim_t{3} << 30;
    setrlimit(RLIMIT_AS, &as);
    rlimit core{};
    setrlimit(RLIMIT_CORE, &core);
    int code = kRaised;
    try {
      code = Body();
    } catch (const std::bad_alloc&) {
      code = kOutOfMemory;
    } catch (...) {
      code = kRaised;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// Loads File into a canvas that held one line; kRaised when the load raised
// before the drawing changed, kDrawingChanged when it raised afterwards.
int LoadInChild(const fs::path& File) {
  RegisterCoreEntityClasses();
  TCADCanvas canvas;
  auto markerOwned = std::make_unique<TCADLine>(&canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 1, 0});
  auto* marker = markerOwned.get();
  canvas.AddObject(std::move(markerOwned));
  try {
    LoadVLMLFile(canvas, File.string());
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (const std::exception&) {
    const bool same = canvas.EntityList.Count() == 1 && canvas.EntityList[0] == marker;
    return same ? kRaised : kDrawingChanged;
  }
  return kLoaded;
}

TEST_F(NativeCodecTest, CutFilesRaiseBeforeTheDrawingChanges) {
  TempDir dir;
  vlmltest::BuildRichDrawing(Canvas);
  for (const char* ext : {".vlxml", ".vlz"}) {
    SCOPED_TRACE(ext);
    const fs::path whole = dir / (std::string("whole") + ext);
    SaveVLMLFile(Canvas, whole.string());
    const std::string bytes = ReadFileText(whole);
    ASSERT_GT(bytes.size(), 100u);
    // Cuts spread over the whole file, the first and last bytes included.
    std::vector<std::size_t> cuts;
    const std::size_t steps = 60;
    for (std::size_t k = 0; k < steps; ++k) cuts.push_back(bytes.size() * k / steps);
    for (std::size_t k = 1; k <= 12; ++k) cuts.push_back(bytes.size() - k);
    for (const std::size_t cut : cuts) {
      const fs::path file = dir / (std::string("cut") + ext);
      WriteFileText(file, bytes.substr(0, cut));
      const int code = RunBounded([&] { return LoadInChild(file); });
      // Only the last line end of a plain file may go without harm.
      const bool complete = std::string_view(ext) == ".vlxml" && cut == bytes.size() - 1;
      EXPECT_EQ(code, complete ? kLoaded : kRaised) << "cut at " << cut << " of " << bytes.size();
    }
  }
}

TEST_F(NativeCodecTest, DamagedBytesAndWrongStructureGiveClearErrors) {
  TempDir dir;
  struct TCase {
    const char* Name;
    std::string Bytes;
    int Code;
  };
  const std::string head = "<?xml version=\"1.0\"?>\n<VLMLDocument version=\"1.0\" lineweightUnit=\"100mm\">\n";
  const TCase cases[] = {
      {"gzip magic, then garbage", std::string("\x1F\x8B garbage that is no deflate data", 35), kRaised},
      {"only the magic", std::string("\x1F\x8B", 2), kRaised},
      {"empty file", "", kRaised},
      {"no root", "<?xml version=\"1.0\"?>\n", kRaised},
      {"entities without an end", head + "<Entities count=\"1\">\n<Entity type=\"Line\"/>\n", kRaised},
      {"binary noise", std::string(2000, '\xFF'), kRaised},
      {"head only", head + "</VLMLDocument>\n", kLoaded},
      {"unknown sections and elements",
       head + "<Mystery a=\"1\"><Deep/></Mystery>\n<Entities count=\"2\">\n<Entity type=\"mystery\"/>\n"
              "<Thing/>\n<Entity type=\"Line\">\n</Entity>\n</Entities>\n</VLMLDocument>\n",
       kLoaded},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = dir / "damaged.vlxml";
    WriteFileText(file, c.Bytes);
    EXPECT_EQ(RunBounded([&] { return LoadInChild(file); }), c.Code);
  }
}

TEST_F(NativeCodecTest, HostileCountsAndNumbersAreBounded) {
  TempDir dir;
  const fs::path file = dir / "hostile.vlxml";
  std::string dashes;
  for (int i = 0; i < 5000; ++i) dashes += "1,";
  std::string bulges;
  for (int i = 0; i < 100000; ++i) bulges += "0.5,";
  WriteFileText(
      file,
      "<?xml version=\"1.0\"?>\n<VLMLDocument lineweightUnit=\"100mm\">\n"
      "<Settings gridMajor=\"2147483647\" gridSize=\"-1\" rulerSize=\"-100\" snapIsoPair=\"5\" polarAng=\"400\" "
      "osMode=\"-1\" ucsIcon=\"-7\" ucsXx=\"0\" ucsXy=\"0\" ucsXz=\"0\" lUnits=\"99\" luPrec=\"-3\" "
      "vpXMin=\"1e308\" vpXMax=\"-1e308\" vpYMin=\"nan\" vpYMax=\"inf\" currentLineWidth=\"-2147483648\"/>\n"
      "<Layers><Layer name=\"L\" transparency=\"150\" lineWidth=\"-1\"/><Layer transparency=\"-5\"/></Layers>\n"
      "<Entities count=\"2147483647\">\n"
      "<Entity type=\"Polyline\" splineSteps=\"2147483647\" tangents=\"2147483647:1;-5:2\" "
      "widths=\"999999999:1,2;-1:1,1\" lineWidth=\"-2147483648\" hatchTransparency=\"-1\" ltScale=\"1e309\" "
      "tag=\"99999999999999999999\" layer=\"L\">\n<Points>\n<P x=\"1\" y=\"2\" z=\"0\"/>\n"
      "<P x=\"3\" y=\"4\" z=\"0\" b=\"1e308\"/>\n</Points>\n</Entity>\n"
      "<Entity type=\"Polyline\">\n<Points>\n<P x=\"1e308\" y=\"-1e308\" z=\"nan\"/>\n"
      "<P x=\"inf\" y=\"0\" z=\"0\"/>\n</Points>\n</Entity>\n"
      "<Entity type=\"Circle\" radius=\"1e308\">\n<Center x=\"-1e308\" y=\"0\" z=\"0\"/>\n"
      "<Normal x=\"0\" y=\"0\" z=\"0\"/>\n</Entity>\n"
      "<Entity type=\"Hatch\">\n<Points>\n<P x=\"0\" y=\"0\" z=\"0\"/>\n<P x=\"1\" y=\"0\" z=\"0\"/>\n</Points>\n"
      "<HatchBulges values=\"" +
          bulges +
          "\"/>\n<HatchIslands mode=\"-2147483648\">\n</HatchIslands>\n"
          "<HatchPattern name=\"P\">\n<PatternLine dashes=\"" +
          dashes +
          "\"/>\n<PatternLine a=\"1e308\"/>\n"
          "</HatchPattern>\n</Entity>\n</Entities>\n</VLMLDocument>\n");
  const int code = RunBounded([&] {
    RegisterCoreEntityClasses();
    TCADCanvas canvas;
    LoadVLMLFile(canvas, file.string());
    // The second polyline and the circle, whose coordinates cannot be drawn,
    // are left out and reported.
    if (canvas.EntityList.Count() != 2) return 10;
    if (canvas.LastImportStatsReport.rfind("Skipped 2 object(s) whose coordinates cannot be drawn", 0) != 0) return 18;
    // The count reserves no more than the file can hold (an element takes
    // at least ten bytes), not two billion entries.
    if (static_cast<std::uintmax_t>(canvas.EntityList.Capacity()) > fs::file_size(file) / 10) return 11;
    auto* p = dynamic_cast<TCADPolyline*>(canvas.EntityList[0]);
    if (!p || p->SplineSteps != 20 || p->PointCount() != 2) return 12;
    if (p->Layer->Name != "L" || p->Layer->Transparency != 90 || p->Layer->Lineweight != -3) return 13;
    auto* h = dynamic_cast<TCADHatch*>(canvas.EntityList[1]);
    if (!h || h->BulgeCount() != 2 || h->IslandMode != 0) return 14;
    if (!h->PatternDef || h->PatternDef->LineCount != 1) return 15;  // the family of 5000 dashes is dropped
    if (canvas.GridMajor < 1 || canvas.RulerSize < 16 || canvas.GetLUnits() != 2) return 16;
    TDraftingSettings s;
    canvas.DrawingVars->GetDraftingSettings(s);
    if (s.snapIsoPair != 0 || s.polarAng != 90) return 17;
    return kLoaded;
  });
  EXPECT_EQ(code, kLoaded);
}

// Saving a drawing over an earlier file in a child whose file-size limit
// stops the writing half way, as a full disk would.
int SaveWithSizeLimit(TCADCanvas& Canvas, const fs::path& File, rlim_t Bytes) {
  return RunBounded([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
    SaveVLMLFile(Canvas, File.string());
    return kLoaded;
  });
}

TEST_F(NativeCodecTest, FailedSavesLeaveThePreviousFileIntact) {
  TempDir dir;
  vlmltest::BuildRichDrawing(Canvas);
  for (int i = 0; i < 3000; ++i)
    Canvas.AddObject(std::make_unique<TCADLine>(&Canvas, TPoint3D{i * 1.0, 0, 0}, TPoint3D{i * 1.0, 1.0 / 7.0, 0}));
  for (const char* ext : {".vlxml", ".vlz"}) {
    SCOPED_TRACE(ext);
    const fs::path file = dir / (std::string("plan") + ext);
    WriteFileText(file, "the drawing saved last time");
    EXPECT_EQ(SaveWithSizeLimit(Canvas, file, 16384), kRaised);
    EXPECT_EQ(ReadFileText(file), "the drawing saved last time");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, std::string_view(ext) == ".vlxml" ? 1u : 2u) << "no temporary file is left";
    // Without the limit the same save succeeds and reopens.
    EXPECT_EQ(SaveWithSizeLimit(Canvas, file, RLIM_INFINITY), kLoaded);
    EXPECT_EQ(RunBounded([&] { return LoadInChild(file); }), kLoaded);
  }

  // A folder that cannot take the file: nothing is created, the error is
  // the file system's.
  const fs::path notAFolder = dir / "plan.vlxml";
  EXPECT_THROW(SaveVLMLFile(Canvas, (notAFolder / "inside.vlxml").string()), EFOpenError);
  EXPECT_THROW(SaveVLMLFile(Canvas, (dir / "missing" / "plan.vlz").string()), EFOpenError);
  if (geteuid() != 0) {  // permission bits do not stop the superuser
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    WriteFileText(locked / "plan.vlxml", "kept");
    chmod(locked.c_str(), 0555);
    EXPECT_THROW(SaveVLMLFile(Canvas, (locked / "plan.vlxml").string()), EFOpenError);
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(ReadFileText(locked / "plan.vlxml"), "kept");
  }
}

TEST_F(NativeCodecTest, TextsXmlCannotHoldAreReplacedSoTheFileReopens) {
  if (vlmltest::Run("xmllint --version") != 0) GTEST_SKIP() << "xmllint is not installed";
  TempDir dir;
  TLayer* layer = Canvas.GetOrCreateLayer(std::string("Bad\x01Name", 8));
  auto line = std::make_unique<TCADLine>(&Canvas, TPoint3D{0, 0, 0}, TPoint3D{1, 0, 0});
  line->SetLayer(layer);
  line->SetName(std::string("n\x02", 2));
  line->EditExtra().Description = std::string(
      "d\x1F"
      "e\xFF"
      "f\t\r\n",
      8);
  line->AddXData(1000, std::string("v\x0B", 2));
  Canvas.AddObject(std::move(line));
  Canvas.AddBlock(std::string("Blk\x1B", 4), TPoint3D{});
  const fs::path first = dir / "first.vlxml";
  SaveVLMLFile(Canvas, first.string());
  EXPECT_EQ(vlmltest::Run("xmllint --noout " + vlmltest::Quote(first)), 0) << ReadFileText(first);

  TCADCanvas reopened;
  LoadVLMLFile(reopened, first.string());
  const std::string fffd = "\xEF\xBF\xBD";
  ASSERT_EQ(reopened.EntityList.Count(), 1);
  TDrawObject& back = *reopened.EntityList[0];
  EXPECT_EQ(back.Layer->Name, "Bad" + fffd + "Name");
  EXPECT_EQ(back.Extra().Name, "n" + fffd);
  EXPECT_EQ(back.Extra().Description, "d" + fffd + "e" + fffd + "f\t\r\n");  // tab, CR and LF are kept
  EXPECT_EQ(back.Extra().XData, std::vector<std::string>{"1000|v" + fffd});
  EXPECT_NE(reopened.FindBlock("Blk" + fffd), nullptr);
  const fs::path second = dir / "second.vlxml";
  SaveVLMLFile(reopened, second.string());
  EXPECT_EQ(vlmltest::WithoutDateAndThumbnail(ReadFileText(first)),
            vlmltest::WithoutDateAndThumbnail(ReadFileText(second)));
}

}  // namespace
