// TMainForm: the MCP server's control. The host is made, restarted and freed
// here from the "mcp" settings; its call-backs come back here on the GUI
// thread, and only while this window owns the host (it is freed first when
// the window goes).
#include <chrono>

#include "canvas/CADCanvas.h"
#include "core/DebugLog.h"
#include "mcp/McpServer.h"
#include "ui/CADCommandLineWidget.h"
#include "ui/DrawingFrame.h"
#include "ui/MainWindow.h"
#include "ui/QtDispatcher.h"
#include "ui/StatusBar.h"

void TMainForm::StartMcpIfEnabled() {
  if (!McpStartAllowed) return;
  const bool wanted = Settings.mcpEnabled && !Settings.mcpToken.empty();
  if (wanted && McpHost && McpHost->IsRunning() && McpHost->Port == Settings.mcpPort &&
      McpHost->Token == Settings.mcpToken && McpHost->AllowScripts == Settings.mcpAllowScripts) {
    UpdateMcpStatus();
    return;
  }
  McpHost.reset();
  McpError.clear();
  if (wanted) {
    if (!McpDispatcher_) McpDispatcher_ = std::make_shared<TQtGuiDispatcher>();
    RegisterMcpToolModules();
    auto host = std::make_unique<TMcpServerHost>(Settings.mcpPort, Settings.mcpToken, McpDispatcher_);
    host->OnGetCanvas = [this](std::string& FileName) { return McpActiveContext(FileName); };
    host->OnLog = [this](const std::string& Text) { McpLog(Text); };
    host->OnStateChange = [this](TMcpServerHost* Host) { McpStatusChanged(Host); };
    host->IsCanvasAlive = [this](TCADCanvas* Canvas) { return IsOpenCanvas(Canvas); };
    host->AllowScripts = Settings.mcpAllowScripts;
    try {
      host->StartMcpServer();
      McpHost = std::move(host);
    } catch (const std::exception& e) {
      DebugLogFmt("MCP", "start failed: %s: %s", std::string(typeid(e).name()), std::string(e.what()));
      McpLog(std::string("could not start: ") + e.what());
      McpError = e.what();
    }
  }
  UpdateMcpStatus();
}

void TMainForm::UpdateMcpStatus() {
  if (StatusBar_ == nullptr || StatusBar_->Panels().Count() <= 14) return;
  std::string text;
  if (!McpError.empty()) {
    text = "AI: error";
  } else if (!McpHost) {
    text = "AI: off";
  } else if (!McpHost->LastError.empty()) {
    text = "AI: error";
  } else if (McpHost->LastCallTick != 0) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::uint64_t tick =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + 1;
    text = tick - McpHost->LastCallTick > 299999 ? "AI: listening" : "AI: connected";
  } else {
    text = "AI: listening";
  }
  if (StatusText(12) != text) SetStatusText(12, text);
}

void TMainForm::McpStatusChanged(TMcpServerHost* Host) {
  if (Host == McpHost.get() || !McpHost) UpdateMcpStatus();
}

void TMainForm::McpLog(const std::string& Text) {
  if (TCADCanvas* canvas = ActiveCanvas(); canvas != nullptr && CommandLine() != nullptr)
    CommandLine()->AddMessage("[MCP] " + Text, 0x808080);
}

TCADCanvas* TMainForm::McpActiveContext(std::string& FileName) {
  FileName.clear();
  TDrawingFrame* frame = ActiveDrawingFrame();
  if (!frame) return nullptr;
  FileName = frame->FileName;
  return frame->GetCanvas();
}

bool TMainForm::IsOpenCanvas(TCADCanvas* Canvas) const {
  for (int i = 0; i < DrawingCount(); ++i)
    if (TDrawingFrame* f = DrawingFrame(i); f != nullptr && f->GetCanvas() == Canvas) return true;
  return false;
}
