// The GUI dispatcher over the Qt event queue: calls posted from other
// threads run on the GUI thread in the order they arrived; ServePending lets
// the event loop run while the GUI thread waits for other threads (the MCP
// stop). Also the hooks the model's MCP and script code reach the user
// interface through (pictures of the drawing, the modal level, the event
// loop of interactive scripts).
#pragma once

#include "core/Dispatcher.h"

class TQtGuiDispatcher : public velmo::IGuiDispatcher {
 public:
  void Post(std::function<void()> Call) override;
  bool IsGuiThread() const override;
  void ServePending(int Milliseconds) override;
};

// Sets McpRenderPngHook, McpModalLevelHook, ScriptPumpHook and
// ScriptPostHook. Once at start-up (and in tests of the user interface).
void RegisterMcpUiHooks();
