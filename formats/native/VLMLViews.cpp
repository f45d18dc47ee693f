#include "formats/native/VLMLViews.h"

#include <string>
#include <string_view>

#include "canvas/CADCanvas.h"
#include "entities/CADDrawingVars.h"
#include "entities/CADDrawingVarsTables.h"
#include "entities/CADScaleList.h"
#include "formats/native/VLMLValues.h"

namespace velmo {

namespace {

bool IsElement(pugi::xml_node Node, std::string_view Name) {
  return Node.type() == pugi::node_element && std::string_view(Node.name()) == Name;
}

bool HasAttr(pugi::xml_node Node, const char* Name) { return !Node.attribute(Name).empty(); }

void SetPoint(pugi::xml_node E, const char* X, const char* Y, const char* Z, const TPoint3D& P) {
  DomSetFloat(E, X, P.X);
  DomSetFloat(E, Y, P.Y);
  DomSetFloat(E, Z, P.Z);
}

TPoint3D GetPoint(pugi::xml_node E, const char* X, const char* Y, const char* Z) {
  return TPoint3D{DomGetFloat(E, X, 0.0), DomGetFloat(E, Y, 0.0), DomGetFloat(E, Z, 0.0)};
}

}  // namespace

// ===========================================================================
// Scale list
// ===========================================================================

void WriteScaleList(pugi::xml_node Root, TCADCanvas& Canvas) {
  pugi::xml_node list = Root.append_child("ScaleList");
  const TCADScaleList* scales = Canvas.GetScaleList();
  if (scales == nullptr) return;
  for (const TCADScale& s : scales->GetAll()) {
    pugi::xml_node e = list.append_child("Scale");
    DomSetAttr(e, "name", s.Name);
    DomSetFloat(e, "paper", s.PaperUnits);
    DomSetFloat(e, "drawing", s.DrawingUnits);
  }
}

void ReadScaleList(pugi::xml_node Root, TCADCanvas& Canvas) {
  TCADScaleList* scales = Canvas.GetScaleList();
  if (scales == nullptr) return;
  const pugi::xml_node list = DomFindChild(Root, "ScaleList");
  if (!list) {
    scales->ResetToDefaults();
    return;
  }
  scales->Clear();
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
    if (!IsElement(c, "Scale")) continue;
    scales->Add(DomGetAttr(c, "name", ""), DomGetFloat(c, "paper", 1.0), DomGetFloat(c, "drawing", 1.0));
  }
}

// ===========================================================================
// Named views
// ===========================================================================

void WriteNamedViews(pugi::xml_node Root, TCADCanvas& Canvas) {
  const TCADNamedViewList& views = Canvas.DrawingVars->GetNamedViews();
  if (views.Count() == 0) return;
  pugi::xml_node section = Root.append_child("NamedViews");
  for (const TCADNamedView& v : views.Views) {
    pugi::xml_node e = section.append_child("View");
    DomSetAttr(e, "name", v.Name);
    if (!v.Category.empty()) DomSetAttr(e, "category", v.Category);
    DomSetFloat(e, "centerX", v.CenterX);
    DomSetFloat(e, "centerY", v.CenterY);
    DomSetFloat(e, "width", v.Width);
    DomSetFloat(e, "height", v.Height);
    DomSetFloat(e, "twist", v.Twist);
    DomSetBool(e, "paperSpace", v.PaperSpace);
    if (v.HasUcs) {
      SetPoint(e, "ucsOriginX", "ucsOriginY", "ucsOriginZ", v.UcsOrigin);
      SetPoint(e, "ucsXAxisX", "ucsXAxisY", "ucsXAxisZ", v.UcsXAxis);
      SetPoint(e, "ucsYAxisX", "ucsYAxisY", "ucsYAxisZ", v.UcsYAxis);
      DomSetFloat(e, "ucsElevation", v.UcsElevation);
      DomSetInt(e, "ucsOrthoType", v.UcsOrthoType);
    }
    if (v.HasCamera) {
      DomSetFloat(e, "camAzimuth", v.CamAzimuth);
      DomSetFloat(e, "camElevation", v.CamElevation);
      SetPoint(e, "camTargetX", "camTargetY", "camTargetZ", v.CamTarget);
    }
    if (v.Perspective) DomSetBool(e, "perspective", true);
    if (v.LensLength > 0.0) DomSetFloat(e, "lensLength", v.LensLength);
    if (v.HasVisualStyle) DomSetInt(e, "visualStyle", v.VisualStyle);
    if (v.HasLiveSection) DomSetAttr(e, "liveSection", v.LiveSection);
    if (v.HasLayerSnapshot) {
      DomSetBool(e, "layerSnapshot", true);
      for (const TCADViewLayer& l : v.LayerSnapshot) {
        pugi::xml_node c = e.append_child("Layer");
        DomSetAttr(c, "name", l.Name);
        DomSetBool(c, "visible", l.Visible);
        DomSetBool(c, "frozen", l.Frozen);
        DomSetBool(c, "locked", l.Locked);
        DomSetBool(c, "printable", l.Printable);
      }
    }
  }
}

void ReadNamedViews(pugi::xml_node Root, TCADCanvas& Canvas) {
  const pugi::xml_node section = DomFindChild(Root, "NamedViews");
  if (!section) return;
  TCADNamedViewList& views = Canvas.DrawingVars->GetNamedViews();
  for (pugi::xml_node e = section.first_child(); e; e = e.next_sibling()) {
    if (!IsElement(e, "View")) continue;
    TCADNamedView v;
    v.Name = DomGetAttr(e, "name", "");
    if (v.Name.empty()) continue;
    v.Category = DomGetAttr(e, "category", "");
    v.CenterX = DomGetFloat(e, "centerX", 0.0);
    v.CenterY = DomGetFloat(e, "centerY", 0.0);
    v.Width = DomGetFloat(e, "width", 0.0);
    v.Height = DomGetFloat(e, "height", 0.0);
    v.Twist = DomGetFloat(e, "twist", 0.0);
    v.PaperSpace = DomGetBool(e, "paperSpace", false);
    if (HasAttr(e, "ucsOriginX")) {
      v.HasUcs = true;
      v.UcsOrigin = GetPoint(e, "ucsOriginX", "ucsOriginY", "ucsOriginZ");
      v.UcsXAxis = GetPoint(e, "ucsXAxisX", "ucsXAxisY", "ucsXAxisZ");
      v.UcsYAxis = GetPoint(e, "ucsYAxisX", "ucsYAxisY", "ucsYAxisZ");
      v.UcsElevation = DomGetFloat(e, "ucsElevation", 0.0);
      v.UcsOrthoType = DomGetInt(e, "ucsOrthoType", 0);
    }
    if (HasAttr(e, "camAzimuth")) {
      v.HasCamera = true;
      v.CamAzimuth = DomGetFloat(e, "camAzimuth", 0.0);
      v.CamElevation = DomGetFloat(e, "camElevation", 0.0);
      v.CamTarget = GetPoint(e, "camTargetX", "camTargetY", "camTargetZ");
    }
    v.Perspective = DomGetBool(e, "perspective", false);
    v.LensLength = DomGetFloat(e, "lensLength", 0.0);
    if (HasAttr(e, "visualStyle")) {
      v.HasVisualStyle = true;
      v.VisualStyle = DomGetInt(e, "visualStyle", 0);
    }
    if (HasAttr(e, "liveSection")) {
      v.HasLiveSection = true;
      v.LiveSection = DomGetAttr(e, "liveSection", "");
    }
    v.HasLayerSnapshot = DomGetBool(e, "layerSnapshot", false);
    if (v.HasLayerSnapshot) {
      for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
        if (!IsElement(c, "Layer")) continue;
        v.LayerSnapshot.push_back(TCADViewLayer{DomGetAttr(c, "name", ""), DomGetBool(c, "visible", true),
                                                DomGetBool(c, "frozen", false), DomGetBool(c, "locked", false),
                                                DomGetBool(c, "printable", true)});
      }
    }
    views.AddOrReplace(v);
  }
}

// ===========================================================================
// Viewport configurations
// ===========================================================================

void WriteViewportConfigs(pugi::xml_node Root, TCADCanvas& Canvas) {
  const TCADVPortConfigList& configs = Canvas.DrawingVars->GetVPortConfigs();
  if (configs.Count() == 0) return;
  pugi::xml_node section = Root.append_child("ViewportConfigs");
  for (const TCADVPortConfig& config : configs.Configs) {
    pugi::xml_node e = section.append_child("Config");
    DomSetAttr(e, "name", config.Name);
    for (const TCADVPortTile& t : config.Tiles) {
      pugi::xml_node c = e.append_child("Tile");
      DomSetFloat(c, "x1", t.X1);
      DomSetFloat(c, "y1", t.Y1);
      DomSetFloat(c, "x2", t.X2);
      DomSetFloat(c, "y2", t.Y2);
      DomSetFloat(c, "centerX", t.CenterX);
      DomSetFloat(c, "centerY", t.CenterY);
      DomSetFloat(c, "height", t.Height);
      DomSetFloat(c, "twist", t.Twist);
    }
  }
}

void ReadViewportConfigs(pugi::xml_node Root, TCADCanvas& Canvas) {
  const pugi::xml_node section = DomFindChild(Root, "ViewportConfigs");
  if (!section) return;
  TCADVPortConfigList& configs = Canvas.DrawingVars->GetVPortConfigs();
  for (pugi::xml_node e = section.first_child(); e; e = e.next_sibling()) {
    if (!IsElement(e, "Config")) continue;
    const std::string name = DomGetAttr(e, "name", "");
    TCADVPortTiles tiles;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling()) {
      if (!IsElement(c, "Tile")) continue;
      tiles.push_back(TCADVPortTile{DomGetFloat(c, "x1", 0.0), DomGetFloat(c, "y1", 0.0), DomGetFloat(c, "x2", 1.0),
                                    DomGetFloat(c, "y2", 1.0), DomGetFloat(c, "centerX", 0.0),
                                    DomGetFloat(c, "centerY", 0.0), DomGetFloat(c, "height", 0.0),
                                    DomGetFloat(c, "twist", 0.0)});
    }
    // Appended, never replaced: a name the list has gives a second entry.
    if (!name.empty() && !tiles.empty()) configs.Configs.push_back(TCADVPortConfig{name, tiles});
  }
}

}  // namespace velmo
