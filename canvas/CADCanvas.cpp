// TCADCanvas, document side: construction, the entity lifecycle, update
// blocks, loading mode, handles and resets.
#include "canvas/CADCanvas.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "canvas/CADCanvasAnnoScale.h"
#include "canvas/CADDocumentIndex.h"
#include "canvas/CanvasInserts.h"
#include "canvas/ObjectSpatialIndex.h"
#include "canvas/SelectionManager.h"
#include "canvas/UndoRedo.h"
#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/ParallelFor.h"
#include "core/ScopeExit.h"
#include "entities/CADDimStyle.h"
#include "entities/CADDrawingVars.h"
#include "entities/Layer.h"

namespace velmo {

std::int64_t CanvasTickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace velmo

namespace {

// Marks of the bulk removal: the listed entities carry it while the list is
// cut down.
constexpr std::int32_t kRemoveMark = 0x7EADBEEF;

// Entities per piece of work of the bulk removal's passes.
constexpr std::size_t kBulkChunk = 16384;

// From this many entities the bounds are recomputed in parallel.
constexpr int kParallelBoundsFrom = 2000;

// A drawing loaded with this many entities or more switches the retained
// GPU geometry on by itself.
constexpr int kRetainedFrom = 5000;

int IndexFromBack(const TDrawObjectList& List, const TDrawObject* E) {
  const auto& items = List.Items();
  for (std::size_t i = items.size(); i-- > 0;)
    if (items[i] == E) return static_cast<int>(i);
  return -1;
}

}  // namespace

// ===========================================================================
// Construction and destruction
// ===========================================================================

TCADCanvas::TCADCanvas(ICanvasHost* AHost) : Host(AHost) {
  velmo::InstallCanvasBlockLookup();
  Selection = std::make_unique<TSelectionManager>();
  SpatialIndex = std::make_unique<TObjectSpatialIndex>();
  SpatialIndex->SetSource(&EntityList);
  DocumentIndex = std::make_unique<TDocumentIndex>();
  DocumentIndex->Link(&EntityList);

  DrawingVars = std::make_unique<TCADDrawingVars>();
  DrawingVars->OnChange = [this](TCADDrawingVars*) { DrawingVarsChanged(); };
  DrawingVars->EnsureLayerZero();
  CachedDimStyleName = DrawingVars->CurrentDimStyleName;
  CachedPointStyle = DrawingVars->PointStyle;
  CachedPointSize = DrawingVars->PointSize;
  {
    // Nothing is shown yet: the settings' change events request no repaint.
    ICanvasHost* host = Host;
    Host = nullptr;
    InitSettings();
    Host = host;
  }

  UndoManager = std::make_unique<TUndoManager>();
  HandleSeed = 0x7FFF;
  velmo::InstallScaleList(*this);
  InitView();
}

TCADCanvas::~TCADCanvas() {
  ContextReleased = true;
  Components.clear();
  MoveRecord.reset();
  ToolObject.reset();
  if (DrawingVars) DrawingVars->OnChange = nullptr;
  // Entities first (undo history included), while their layers still exist.
  FreeEntitiesAndHistory();
  UndoManager.reset();
  SpatialIndex.reset();
  DocumentIndex.reset();
  Selection.reset();
  // Block definitions and their entities, also while their layers exist.
  ClearBlocks();
  DrawingVars.reset();
  // The own libraries and objects last, in their record's order: the
  // entities, blocks and drawing variables that refer to them are gone.
  OwnedObjects.Clear();
}

// ===========================================================================
// Repaint requests
// ===========================================================================

void TCADCanvas::Invalidate() {
  if (ContextReleased || Host == nullptr) return;
  Host->RequestRepaint();
}

void TCADCanvas::Refresh() {
  if (FUpdateCount > 0) {
    RepaintPending = true;
    return;
  }
  Invalidate();
}

// ===========================================================================
// Entity lifecycle
// ===========================================================================

std::unique_ptr<TAddObjectCommand> TCADCanvas::NewAddObjectCommand(TDrawObject* Entity) {
  return std::make_unique<TAddObjectCommand>(
      Entity, &EntityList, [this](TDrawObject* e) { AttachObject(e); },
      [this](TDrawObject* e) { DetachObject(e); });
}

std::unique_ptr<TDeleteObjectCommand> TCADCanvas::NewDeleteObjectCommand(TDrawObject* Entity) {
  return std::make_unique<TDeleteObjectCommand>(
      Entity, &EntityList, [this](TDrawObject* e) { AttachObject(e); },
      [this](TDrawObject* e) { DetachObject(e); });
}

TCommand* TCADCanvas::AddObject(std::unique_ptr<TDrawObject> Owned) {
  if (!Owned) return nullptr;
  TDrawObject* const Entity = Owned.get();

  // Until the entity list holds it, Owned does: an exception on the way frees
  // the entity that never reached the drawing.
  if (Entity->Owner == nullptr) Entity->SetOwner(this);
  if (Entity->Handle.empty()) {
    std::string h;
    GenerateHandle(h);
    Entity->SetHandle(h);
  }
  if (Entity->Layer == nullptr && DrawingVars->CurrentLayer != nullptr) Entity->SetLayer(DrawingVars->CurrentLayer);
  if (!FLoading && std::abs(Entity->LinetypeScale - 1.0) < 1e-12) Entity->SetLinetypeScale(DrawingVars->CELTScale);
  Entity->SetPointDisplay(DrawingVars->PointStyle, DrawingVars->PointSize);
  if (!FLoading && !Entity->HasAnnoReps()) velmo::ApplyAnnotativeDefaults(*this, Entity);
  if (!FLoading) Entity->UpdateBounds();
  EntityList.Add(Entity);
  (void)Owned.release();  // the drawing owns it now
  DocumentIndex->AddHandle(Entity);

  if (FLoading) {
    DocumentIndex->Invalidate();
    return nullptr;
  }
  // The entity came in owned by the caller: it is in no typed list yet.
  DocumentIndex->AddObject(Entity, true);
  SpatialIndexChanged();

  TCommand* record = nullptr;
  if (OpenUndoGroup) {
    auto rec = NewAddObjectCommand(Entity);
    rec->Execute();  // the entity is in the list already: clears ownership, attaches
    record = rec.get();
    OpenUndoGroup->Add(std::move(rec));
  } else if (!SuppressUndo) {
    auto rec = NewAddObjectCommand(Entity);
    TCommand* raw = rec.get();
    UndoManager->Execute(std::move(rec));
    // A limit of 0 trims the record at once.
    const int n = UndoManager->UndoCount();
    record = (n > 0 && UndoManager->GetUndo(n - 1) == raw) ? raw : nullptr;
  }

  if (OnObjectAdded) OnObjectAdded(this, Entity);
  Refresh();
  return record;
}

TCommand* TCADCanvas::AddObjectNoUndo(std::unique_ptr<TDrawObject> Entity) {
  velmo::TRestoreValue keepSuppressUndo(SuppressUndo, true);
  return AddObject(std::move(Entity));
}

void TCADCanvas::DropSectionLineTarget(const TDrawObject* E) {
  if (E == nullptr || SectionLineTarget != E) return;
  SectionLineTarget = nullptr;
  if (CurrentTool == dtPickSectionLine) {
    CurrentTool = dtNone;
    ToolStep = 0;
  }
}

void TCADCanvas::SpatialIndexChanged() {
  if (FUpdateCount > 0)
    SpatialIndexPending = true;
  else
    SpatialIndex->Invalidate();
}

void TCADCanvas::FlushSpatialIndex() {
  if (!SpatialIndexPending) return;
  SpatialIndexPending = false;
  SpatialIndex->Invalidate();
}

void TCADCanvas::RemoveObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;

  if (OpenUndoGroup) {
    if (IndexFromBack(EntityList, Entity) < 0) return;
    Selection->Remove(Entity);
    auto rec = NewDeleteObjectCommand(Entity);
    rec->Execute();  // detached and taken out; the record owns the entity
    OpenUndoGroup->Add(std::move(rec));
    SpatialIndexChanged();
    Invalidate();
    return;
  }

  DropSectionLineTarget(Entity);
  ForgetPickReferences(Entity);
  if (OnObjectRemoving) OnObjectRemoving(this, Entity);
  Selection->Remove(Entity);
  if (GripObject == Entity) {
    GripObject = nullptr;
    GripIndex = -1;
    GripDragging = false;
  }
  DocumentIndex->RemoveHandle(Entity);
  DocumentIndex->RemoveObject(Entity);
  SpatialIndexChanged();
  const int i = IndexFromBack(EntityList, Entity);
  if (i >= 0) {
    // The entity is freed now: records that still point at it must go first.
    UndoManager->ForgetObject(Entity);
    EntityList.Delete(i);
  }
  Refresh();
}

void TCADCanvas::PurgeObject(TDrawObject* Entity) {
  if (Entity == nullptr) return;
  if (!OpenUndoGroup) {
    if (IndexFromBack(EntityList, Entity) < 0) return;
    UndoManager->ForgetObject(Entity);
  }
  RemoveObject(Entity);
}

void TCADCanvas::RemoveObjects(const std::vector<TDrawObject*>& List) {
  if (List.empty()) return;
  const std::int64_t t0 = velmo::CanvasTickMs();
  DebugLogFmt("Canvas", "RemoveObjects: removing=%d total=%d selected=%d", static_cast<int>(List.size()),
              EntityList.Count(), Selection->Count());

  // Marks on several threads for a long list. The list may name an entity
  // twice, so the mark is written atomically.
  const auto setMarks = [&](std::int32_t Mark) {
    const std::size_t count = List.size();
    const int pieces = static_cast<int>((count + kBulkChunk - 1) / kBulkChunk);
    const auto mark = [&](int p) {
      const std::size_t from = static_cast<std::size_t>(p) * kBulkChunk, to = std::min(count, from + kBulkChunk);
      for (std::size_t i = from; i < to; ++i)
        if (TDrawObject* e = List[i])
          std::atomic_ref<std::int32_t>(e->ScratchMark).store(Mark, std::memory_order_relaxed);
    };
    if (pieces > 1)
      ParallelFor(0, pieces - 1, mark);
    else
      mark(0);
  };
  setMarks(kRemoveMark);
  const auto marked = [](const TDrawObject* e) { return e->ScratchMark == kRemoveMark; };
  UndoManager->ForgetObjects(marked);
  if (OpenUndoGroup) {
    ForgetObjectsIn(*OpenUndoGroup, marked);
    std::erase_if(GroupSnapshots, [&](const std::unique_ptr<TEntityStateCommand>& s) {
      return s->Entity != nullptr && marked(s->Entity);
    });
  }

  ClearSelection();
  DebugLogFmt("Canvas", "RemoveObjects: selection cleared in %d ms",
              static_cast<long long>(velmo::CanvasTickMs() - t0));

  // The list is cut down in place: the marks are read first (in chunks on
  // several threads for a large drawing, as reading each is a cache miss),
  // then the survivors move up in their order and the marked entities are
  // taken out.
  std::vector<TDrawObject*>& items = EntityList.Items();
  const std::size_t n = items.size();
  std::vector<std::uint8_t> gone(n);
  const std::size_t chunks = (n + kBulkChunk - 1) / kBulkChunk;
  const auto readMarks = [&](std::size_t c) {
    const std::size_t from = c * kBulkChunk, to = std::min(n, from + kBulkChunk);
    for (std::size_t i = from; i < to; ++i) {
      // The marks a few entities ahead are asked for early: each is a cache
      // miss.
      if (i + 16 < to) __builtin_prefetch(&items[i + 16]->ScratchMark);
      gone[i] = items[i]->ScratchMark == kRemoveMark ? 1 : 0;
    }
  };
  if (chunks > 1)
    ParallelFor(0, static_cast<int>(chunks) - 1, [&](int c) { readMarks(static_cast<std::size_t>(c)); });
  else if (chunks == 1)
    readMarks(0);
  std::vector<TDrawObject*> freed;
  freed.reserve(List.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (gone[i] != 0)
      freed.push_back(items[i]);
    else
      items[kept++] = items[i];
  }
  items.resize(kept);
  // A list cut to less than half keeps no more room than it needs.
  if (kept < items.capacity() / 2) items.shrink_to_fit();
  // Listed entities that are not in the drawing keep living: unmark them too.
  setMarks(0);

  for (TDrawObject* e : freed) {
    if (OnObjectRemoving) OnObjectRemoving(this, e);
    if (SectionLineTarget == e) DropSectionLineTarget(e);
    ForgetPickReferences(e);
  }
  // Each entity leaves its layer's member list as it is freed. The entities
  // a few places ahead are asked for early: each is a cache miss.
  constexpr std::size_t kFreeAhead = 8;
  for (std::size_t i = 0; i < freed.size(); ++i) {
    if (i + kFreeAhead < freed.size()) {
      const char* ahead = reinterpret_cast<const char*>(freed[i + kFreeAhead]);
      __builtin_prefetch(ahead, 1);
      __builtin_prefetch(ahead + 64, 1);
      __builtin_prefetch(ahead + 128, 1);
    }
    delete freed[i];
  }
  DebugLogFmt("Canvas", "RemoveObjects: freed %d objects in %d ms", static_cast<int>(freed.size()),
              static_cast<long long>(velmo::CanvasTickMs() - t0));

  SpatialIndex->SetSource(&EntityList);
  DocumentIndex->Link(&EntityList);
  DocumentIndex->RebuildHandles();
  DocumentIndex->Rebuild();
  DebugLogFmt("Canvas", "RemoveObjects done in %d ms, remaining=%d",
              static_cast<long long>(velmo::CanvasTickMs() - t0), EntityList.Count());

  SpatialIndexPending = false;
  SpatialIndex->Invalidate();
  Refresh();
}

int TCADCanvas::DeselectLocked() {
  int count = 0;
  for (int i = Selection->Count() - 1; i >= 0; --i) {
    TDrawObject* e = Selection->GetItem(i);
    if (!IsEditLocked(e)) continue;
    Selection->Remove(e);
    ++count;
  }
  if (count > 0) {
    DoSelectionChanged();
    Refresh();
  }
  return count;
}

void TCADCanvas::EraseSelection() {
  if (Selection->Count() == 0) return;

  const int locked = DeselectLocked();
  if (locked > 0)
    DoMessage(velmo::Format("%d locked object(s) not erased - unlock in Properties to edit.", {locked}),
              clMsgError, false);
  if (Selection->Count() == 0) return;

  const std::vector<TDrawObject*> work = Selection->Items.Items();
  for (TDrawObject* e : work)
    if (OnObjectRemoving) OnObjectRemoving(this, e);
  for (TDrawObject* e : work) DropSectionLineTarget(e);

  ClearSelection();
  SpatialIndexPending = false;
  SpatialIndex->Invalidate();

  std::unique_ptr<TCommand> record;
  if (work.size() == 1) {
    record = NewDeleteObjectCommand(work[0]);
  } else {
    auto group = std::make_unique<TCompositeCommand>(
        velmo::Format("Delete %d objects", {static_cast<long long>(work.size())}));
    for (TDrawObject* e : work) group->Add(NewDeleteObjectCommand(e));
    record = std::move(group);
  }
  // Inside an undo group the deletion joins the group like every other
  // removal through the canvas, so that one action stays one step.
  if (OpenUndoGroup) {
    record->Execute();
    OpenUndoGroup->Add(std::move(record));
  } else {
    UndoManager->Execute(std::move(record));
  }

  if (OnObjectRemoved) OnObjectRemoved(this);
  Modified();
  Refresh();
}

std::unique_ptr<TCommand> TCADCanvas::TakeBackRecord(const TCommand* Record) {
  if (Record == nullptr) return nullptr;
  if (OpenUndoGroup)
    if (auto r = OpenUndoGroup->Extract(Record)) return r;
  return UndoManager->Extract(Record);
}

// ===========================================================================
// Modified, update blocks, loading
// ===========================================================================

void TCADCanvas::Modified() {
  DocumentIndex->InvalidateExtents();
  DocumentIndex->MarkNamesStale();
  if (FUpdateCount > 0) {
    ModifiedPending = true;
    return;
  }
  if (OnModified) OnModified(this);
}

void TCADCanvas::BeginUpdate() { ++FUpdateCount; }

void TCADCanvas::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount > 0) return;
  if (SpatialIndexPending) {
    SpatialIndexPending = false;
    SpatialIndex->Invalidate();
  }
  if (ModifiedPending) {
    ModifiedPending = false;
    Modified();
  }
  if (RepaintPending) {
    RepaintPending = false;
    Invalidate();
  }
}

void TCADCanvas::BeginLoading() { FLoading = true; }

void TCADCanvas::EndLoading() {
  FLoading = false;
  RefreshAllObjects(EntityList, false);

  // Layer member lists: every entity with a layer once (readers set the
  // layer without the list).
  for (TDrawObject* e : EntityList)
    if (e->Layer != nullptr) e->Layer->AddMember(e);

  DocumentIndex->RebuildHandles();
  DocumentIndex->Rebuild();
  BlockIndexStale = true;
  SpatialIndexPending = false;
  SpatialIndex->Invalidate();
  DocumentIndex->InvalidateExtents();
  ReleaseRetainedGeometry();
  // A large drawing is drawn from retained geometry: the paint pipeline
  // starts the 3-D renderer for it on the next frame.
  if (!RetainedGeometry && EntityList.Count() >= kRetainedFrom) {
    RetainedGeometry = true;
    RetainedRebuild = true;
  }
  UndoManager->Clear();
  // One repaint for the tables made sure of and the loaded drawing.
  BeginUpdate();
  EnsureCurrentDimStyle(false);
  EnsureReferencedLinetypes();
  Refresh();
  EndUpdate();
}

void TCADCanvas::ReserveObjects(int Count) {
  if (Count > 0) EntityList.SetCapacity(Count);
}

void TCADCanvas::RefreshAllObjects(const TDrawObjectList& List, bool InvalidateCaches) {
  const auto& items = List.Items();
  const int n = static_cast<int>(items.size());
  auto one = [&](int i) {
    TDrawObject* e = items[static_cast<std::size_t>(i)];
    if (e == nullptr) return;
    e->UpdateBounds();
    if (InvalidateCaches) e->InvalidateCaches();
  };
  if (n >= kParallelBoundsFrom) {
    ParallelFor(0, n - 1, one);
  } else {
    for (int i = 0; i < n; ++i) one(i);
  }
}

// ===========================================================================
// Resets
// ===========================================================================

void TCADCanvas::FreeEntitiesAndHistory() {
  if (!UndoManager || !DrawingVars) return;
  ForgetPickReferences(nullptr);
  // Each entity leaves its layer's member list as it is freed.
  EntityList.Clear();
  // An open group refers to entities that are gone now; it ends here.
  GroupSnapshots.clear();
  OpenUndoGroup.reset();
  UndoManager->Clear();
}

void TCADCanvas::ClearDocument() {
  ClearSelection();
  FreeEntitiesAndHistory();
  SpatialIndexPending = false;
  SpatialIndex->Clear();
  DocumentIndex->Clear();
  SectionLineTarget = nullptr;
  ReleaseRetainedGeometry();
  Invalidate();
}

void TCADCanvas::ReleaseRetainedGeometry() {
  RetainedRebuild = true;
  if (RetainedReleaseHook) RetainedReleaseHook(*this);
  BatchDisabled = false;
}

void TCADCanvas::ResetDocument() {
  ClearDocument();
  // Before the layers go: block entities are members of them.
  ClearBlocks();
  DrawingVars->ResetLayers();
  DrawingVars->ResetToDefaults();
  DrawingVars->ResetLinetypes();
  HandleSeed = 0x7FFF;
  LastImportStatsReport.clear();
  TemplateDescription.clear();
}

void TCADCanvas::NewDrawing() {
  CurrentTool = dtNone;
  ClearSelection();
  FreeEntitiesAndHistory();
  SpatialIndexPending = false;
  SpatialIndex->Clear();
  DocumentIndex->Clear();
  SectionLineTarget = nullptr;
  ClearBlocks();
  LastImportStatsReport.clear();
  TemplateDescription.clear();
  DrawingVars->ResetToDefaults();
  DrawingVars->ResetLayers();
  BeginUpdate();
  EnsureCurrentDimStyle(true);
  ReleaseRetainedGeometry();
  HandleSeed = 0x7FFF;
  NewDrawingView();
  Refresh();
  EndUpdate();
}

// ===========================================================================
// Handles
// ===========================================================================

void TCADCanvas::GenerateHandle(std::string& Handle) {
  // A drawing whose handles reach the top of the 64-bit range (a hostile
  // file can say so) keeps the seed there instead of overflowing it.
  if (HandleSeed < std::numeric_limits<std::int64_t>::max()) ++HandleSeed;
  char buf[20];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(HandleSeed), 16);
  (void)ec;
  for (char* p = buf; p != end; ++p)
    if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
  Handle.assign(buf, end);
}

void TCADCanvas::PrepareHandles() {
  if (DocumentIndex->TypedStale) DocumentIndex->Rebuild();
  DocumentIndex->RebuildHandles();
  if (HandleSeed < 0x7FFF) HandleSeed = 0x7FFF;
  if (HandleSeed < DocumentIndex->MaxHandle) HandleSeed = DocumentIndex->MaxHandle;
}

// ===========================================================================
// Layers, messages, drawing variables
// ===========================================================================

TLayer* TCADCanvas::FindLayer(std::string_view Name) { return DrawingVars->FindLayer(Name); }

TLayer* TCADCanvas::GetOrCreateLayer(std::string_view Name) { return DrawingVars->GetOrCreateLayer(Name); }

void TCADCanvas::DoMessage(const std::string& Msg, TColor MsgColor, bool IsPrompt) {
  if (OnMessage) {
    OnMessage(this, Msg, MsgColor, IsPrompt);
    return;
  }
  if (HostCanvas != nullptr && HostCanvas != this) HostCanvas->DoMessage(Msg, MsgColor, IsPrompt);
}

void TCADCanvas::DoProgress(int APercent, const std::string& AMsg) {
  if (OnProgress) OnProgress(this, APercent, AMsg);
}

void TCADCanvas::SetHostCanvas(TCADCanvas* AHost) {
  // A canvas is never its own host: messages would go round in a circle.
  HostCanvas = AHost == this ? nullptr : AHost;
  DrawingVars->Parent = HostCanvas != nullptr ? HostCanvas->DrawingVars.get() : nullptr;
}

void TCADCanvas::DrawingVarsChanged() {
  if (DrawingVars->CurrentDimStyleName != CachedDimStyleName) {
    CachedDimStyleName = DrawingVars->CurrentDimStyleName;
    SyncCurrentDimStyle();
  }
  // PDMODE and PDSIZE: every entity draws its point markers with them.
  if (DrawingVars->PointStyle != CachedPointStyle || !(DrawingVars->PointSize == CachedPointSize)) {
    CachedPointStyle = DrawingVars->PointStyle;
    CachedPointSize = DrawingVars->PointSize;
    for (TDrawObject* e : EntityList) e->SetPointDisplay(CachedPointStyle, CachedPointSize);
  }
  Refresh();
}
