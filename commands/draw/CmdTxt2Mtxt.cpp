#include "commands/draw/CmdTxt2Mtxt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "canvas/CADCanvas.h"
#include "canvas/UndoRedo.h"
#include "commands/draw/CmdText.h"
#include "commands/draw/TextFrame.h"
#include "core/NumberText.h"
#include "entities/CADMText.h"
#include "entities/CADText.h"

namespace velmo {

namespace {

constexpr double kDegPerRad = 180.0 / std::numbers::pi;
constexpr TColor kOrange = 24768;

void CopyTextProperties(TDrawObject& Source, TCADMText& Target) {
  Target.SetLayer(Source.Layer);
  Target.Color = Source.Color;
  Target.Lineweight = Source.Lineweight;
  if (const auto* t = dynamic_cast<const TCADText*>(&Source))
    Target.StyleName = t->StyleName;
  else if (const auto* m = dynamic_cast<const TCADMText*>(&Source))
    Target.StyleName = m->StyleName;
}

std::string YesNoName(bool Flag) { return Flag ? "Yes" : "No"; }

}  // namespace

TTextGeometry TextGeometryOf(TDrawObject& Entity) {
  TTextGeometry g;
  if (auto* t = dynamic_cast<TCADText*>(&Entity)) {
    const TTextFrame f = ComputeTextFrame(*t);
    g.TopLeft = FramePoint(f, "TL");
    g.Height = f.Height;
    g.Rotation = std::atan2(f.DirSin, f.DirCos) * kDegPerRad;
    g.Width = f.Width;
  } else if (auto* m = dynamic_cast<TCADMText*>(&Entity)) {
    g.TopLeft = MTextAttachmentPoint(*m, 0);
    g.Height = m->TextHeight;
    g.Rotation = m->Rotation;
    TPoint3DArray corners;
    m->GetTessellation(corners);
    g.Width = corners.size() >= 2 ? std::hypot(corners[1].X - corners[0].X, corners[1].Y - corners[0].Y) : m->Width;
  }
  return g;
}

std::string EscapeMTextSpecials(const std::string& S) {
  std::string out;
  out.reserve(S.size());
  for (char c : S) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace velmo

void TTxt2MtxtCmd::Execute(const std::string& /*Args*/) {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr || canvas->GetSelection().Count() == 0) {
    SetStep(0);
    return;
  }
  Convert();
}

void TTxt2MtxtCmd::SetStep(std::int32_t S) {
  Step = S;
  const velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  switch (S) {
    case 0:
      InputMode = imSelection;
      SetPrompt("Select objects or [SEttings]:");
      break;
    case 1:
      InputMode = imText;
      SetPrompt("Combine into a single mtext object? [Yes/No] <" + velmo::YesNoName(d.Txt2MtxtCombine) + ">:");
      break;
    case 2:
      InputMode = imText;
      SetPrompt("Sort the text top-down? [Yes/No] <" + velmo::YesNoName(d.Txt2MtxtSortTopDown) + ">:");
      break;
    case 3:
      InputMode = imText;
      SetPrompt("Word-wrap the text? [Yes/No] <" + velmo::YesNoName(d.Txt2MtxtWordWrap) + ">:");
      break;
    default:
      break;
  }
}

bool TTxt2MtxtCmd::IsOwnKeyword(const std::string& Text) {
  std::string match;
  MatchOption(match, Text, Step == 0 ? "SEttings" : "Yes/No");
  return !match.empty();
}

void TTxt2MtxtCmd::TextInput(const std::string& Text) {
  const std::string t = velmo::Trim(Text);
  if (Step == 0) {
    if (t.empty()) {
      Convert();
      return;
    }
    std::string match;
    MatchOption(match, t, "SEttings");
    if (match.empty()) {
      Message("*Invalid selection*", clCmdError);
      SetStep(0);
    } else {
      SetStep(1);
    }
    return;
  }
  std::string match;
  MatchOption(match, t, "Yes/No");
  if (!t.empty() && match.empty()) {
    Message("Invalid option keyword.", clCmdError);
    SetStep(Step);
    return;
  }
  if (!t.empty()) {
    velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
    bool& setting = Step == 1 ? d.Txt2MtxtCombine : Step == 2 ? d.Txt2MtxtSortTopDown : d.Txt2MtxtWordWrap;
    setting = match == "Yes";
  }
  SetStep(Step == 3 ? 0 : Step + 1);
}

void TTxt2MtxtCmd::Convert() {
  TCADCanvas* canvas = Canvas();
  if (canvas == nullptr) {
    Finish();
    return;
  }
  const velmo::TTextToolDefaults& d = velmo::TextToolDefaults();
  std::vector<TDrawObject*> list;
  const int locked = velmo::CollectSelectedTexts(*canvas, list);
  if (locked > 0) Message(velmo::Format("%d were on a locked layer.", {locked}), velmo::kOrange);
  std::erase_if(list, [](TDrawObject* e) {
    const auto* t = dynamic_cast<const TCADText*>(e);
    return t != nullptr && t->IsAttribDef;
  });
  if (list.empty()) {
    Message("No text objects selected.", velmo::kOrange);
    Finish();
    return;
  }
  const std::size_t n = list.size();
  std::vector<velmo::TTextGeometry> g(n);
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) {
    g[i] = velmo::TextGeometryOf(*list[i]);
    order[i] = i;
  }
  if (d.Txt2MtxtSortTopDown) {
    const auto before = [&g](std::size_t a, std::size_t b) {
      const double dy = g[a].TopLeft.Y - g[b].TopLeft.Y;
      if (std::fabs(dy) > 1e-9) return dy > 0.0;
      return g[a].TopLeft.X < g[b].TopLeft.X;
    };
    // A stable insertion sort: texts that compare equal keep their order.
    for (std::size_t i = 1; i < n; ++i)
      for (std::size_t j = i; j > 0 && before(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
  }
  std::vector<std::unique_ptr<TCADMText>> created;
  std::vector<TDrawObject*> removed;
  if (d.Txt2MtxtCombine) {
    const std::size_t first = order[0];
    const std::string separator = d.Txt2MtxtWordWrap ? " " : "\n";
    std::string contents;
    double widest = 0.0;
    bool any = false;
    for (std::size_t k : order) {
      std::string s;
      if (const auto* t = dynamic_cast<const TCADText*>(list[k]))
        s = velmo::EscapeMTextSpecials(t->Text);
      else
        s = static_cast<const TCADMText*>(list[k])->Contents;
      if (std::fabs(g[k].Height - g[first].Height) > std::max(g[first].Height, 1.0) * 1e-9)
        s = "{\\H" + velmo::FormatFloat("0.########", g[k].Height) + ";" + s + "}";
      if (any) contents += separator;
      contents += s;
      any = true;
      widest = std::max(widest, g[k].Width);
    }
    auto m = std::make_unique<TCADMText>(canvas, g[first].TopLeft, contents);
    velmo::CopyTextProperties(*list[first], *m);
    m->TextHeight = g[first].Height;
    m->Rotation = g[first].Rotation;
    m->Attachment = maTopLeft;
    m->Width = d.Txt2MtxtWordWrap ? widest : 0.0;
    created.push_back(std::move(m));
    removed = list;
  } else {
    for (std::size_t k : order) {
      const auto* t = dynamic_cast<const TCADText*>(list[k]);
      if (t == nullptr) continue;
      auto m = std::make_unique<TCADMText>(canvas, g[k].TopLeft, velmo::EscapeMTextSpecials(t->Text));
      velmo::CopyTextProperties(*list[k], *m);
      m->TextHeight = g[k].Height;
      m->Rotation = g[k].Rotation;
      m->Attachment = maTopLeft;
      m->Width = 0.0;
      created.push_back(std::move(m));
      removed.push_back(list[k]);
    }
  }
  if (created.empty()) {
    Message("No single-line text to convert.", velmo::kOrange);
    Finish();
    return;
  }
  canvas->ClearSelection();
  auto group = std::make_unique<TCompositeCommand>("Text to Mtext");
  for (TDrawObject* e : removed) {
    std::unique_ptr<TDeleteObjectCommand> del = canvas->NewDeleteObjectCommand(e);
    del->Execute();
    group->Add(std::move(del));
  }
  TUndoManager& undo = *canvas->UndoManager;
  for (std::unique_ptr<TCADMText>& m : created) {
    m->UpdateBounds();
    // The add record joins the group: exactly the one AddObject filed.
    const TCommand* record = canvas->AddObject(std::move(m));
    if (std::unique_ptr<TCommand> own = undo.Extract(record)) group->Add(std::move(own));
  }
  undo.AddExecuted(std::move(group));
  canvas->InvalidateSpatialIndex();
  canvas->Modified();
  canvas->Invalidate();
  Finish();
}
