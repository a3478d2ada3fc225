#include "link/ComUpload.h"

#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "formats/BlockFrame.h"
#include "formats/Vxr100.h"
#include "link/UploadRecords.h"

namespace vlink {
namespace {

constexpr std::string_view kFrameEnd{"\x03\r\n", 3};
constexpr std::string_view kLineEnd{"\r\n", 2};
constexpr std::string_view kAckReply{"\x06\r\n", 3};
// A frame piece longer than this goes in pieces of 128 bytes.
constexpr size_t kMaxPiece = 150;
constexpr size_t kCutPiece = 128;

// Both ends make the last display step and end the run before their message, so that once the
// user has closed it nothing more is put into the view.
int NormalEnd(RunContext& ctx, RunLog& sent, const std::string& start) {
  if (sent.Empty()) {
    // Nothing was echoed: the user's text stays, in the working text and in the view, and so does
    // the view's undo.
    sent.PutBackStart(ctx, start);
  } else {
    // The pieces sent stand in the working text and the view, whatever a command copied meanwhile
    // (a copy may fall between the last echo and its progress step).
    sent.Settle(ctx);
    ShowDataWhole(ctx, true);  // the caret to the end, as after the last echo
  }
  SetTransferDone(ctx, 1);
  ctx.prompter->Message(kMsgDone);
  ctx.port->Close();
  EnableView(ctx);
  return 2;
}

int ReplyError(RunContext& ctx, const RunLog& sent, const std::string& start) {
  // The start text goes back into the working text and the view before the message: a command
  // while the box is open, or the next one, copies the view into the working text, and the list
  // must still be there to be sent again.
  sent.PutBackStart(ctx, start);
  SetTransferDone(ctx, 1);
  ctx.prompter->Message(kMsgReplyError);
  EnableView(ctx);
  ctx.port->Close();
  return 0;
}

// Echoes a piece sent: into the working text up to its first zero byte, then a progress step.
void Echo(RunContext& ctx, RunLog& sent, std::string_view piece) {
  sent.Append(ctx, piece.data(), strnlen(piece.data(), piece.size()));
  ProgressStep(ctx);
}

// Sends the frames piece by piece: each piece runs to the next ETX CR LF, or 128 bytes of it
// when that is longer than 150. The first `unechoed` pieces are not echoed.
int SendFrames(RunContext& ctx, const std::string& send, const std::string& start, int unechoed) {
  RunLog sent;
  size_t pos = 0;
  int pieces = 0;
  for (;;) {
    const size_t frameEnd = send.find(kFrameEnd, pos);
    if (frameEnd == std::string::npos) return NormalEnd(ctx, sent, start);
    const size_t len = frameEnd + kFrameEnd.size() - pos;
    const size_t count = len <= kMaxPiece ? len : kCutPiece;
    const std::string_view piece(send.data() + pos, count);

    if (ctx.port->Write(piece.data(), int(count)) < 0) return ReplyError(ctx, sent, start);  // hung up
    DelayMs(CurrentComSettings(ctx).RowDelay);

    if (++pieces > unechoed) Echo(ctx, sent, piece);

    if (CurrentComSettings(ctx).Protol == 1 &&
        piece.find(formats::kEndFrame) == std::string_view::npos) {
      char reply[3] = {};
      const int got = ctx.port->Read(reply, 3);
      ctx.port->Purge(false, true);
      if (got != 3 || std::string_view(reply, 3) != kAckReply) return ReplyError(ctx, sent, start);
    }
    pos += count;
  }
}

// Sends line by line, each with its CR LF; a last line without one goes as it is. Then EOT CR LF.
int SendLines(RunContext& ctx, const std::string& send, const std::string& start) {
  RunLog sent;
  size_t pos = 0;
  for (;;) {
    const size_t lineEnd = send.find(kLineEnd, pos);
    const size_t len = lineEnd == std::string::npos ? send.size() - pos
                                                     : lineEnd + kLineEnd.size() - pos;
    const std::string_view line(send.data() + pos, len);
    if (len != 0 && ctx.port->Write(line.data(), int(len)) < 0) return ReplyError(ctx, sent, start);
    DelayMs(CurrentComSettings(ctx).RowDelay);
    if (len == 0) {
      if (ctx.port->Write(kUploadEndLine.data(), int(kUploadEndLine.size())) < 0)
        return ReplyError(ctx, sent, start);
      return NormalEnd(ctx, sent, start);
    }
    Echo(ctx, sent, line);
    pos += len;
  }
}

enum class Sender { Frames, Lines };

int Upload(RunContext& ctx, const UploadBuilder& build, Sender sender, int unechoed) {
  std::string start = ctx.view->GetText();
  std::string send;
  try {
    TakeStartText(ctx, start);
    std::string message;
    // The text to send ends at a zero byte, as the instrument's texts never hold one. A text that
    // cannot be sent is refused before the prompt: the port is not opened, and the view, its caret
    // and its undo stay as they were.
    if (!build(start.substr(0, strnlen(start.data(), start.size())), send, message)) {
      SetTransferDone(ctx, 1);
      if (!message.empty()) ctx.prompter->Message(message);
      return 0;
    }
  } catch (const std::bad_alloc&) {
    SetTransferDone(ctx, 1);
    ctx.prompter->Message(kMsgNoMemory);
    return 0;
  }

  if (!ctx.port->Open(*ctx.prompter)) {  // the port has told the user
    SetTransferDone(ctx, 1);
    return 0;
  }
  SetTransferDone(ctx, 0);  // the run starts: from now on the display thread shows its progress
  ctx.prompter->Message(kPromptUpload);

  // The working text stays the start text until the first piece is echoed: a run that echoes
  // nothing leaves the user's text where it was.
  DisableView(ctx);
  return sender == Sender::Frames ? SendFrames(ctx, send, start, unechoed)
                                  : SendLines(ctx, send, start);
}

}  // namespace

int ComUploadFrames(RunContext& ctx, const UploadBuilder& build, int unechoed) {
  return Upload(ctx, build, Sender::Frames, unechoed);
}

int ComUploadLines(RunContext& ctx, const UploadBuilder& build) {
  return Upload(ctx, build, Sender::Lines, 0);
}

int ComUploadVxr100CoordThread(RunContext& ctx) {
  auto build = [](const std::string& start, std::string& send, std::string& message) {
    std::string frames;
    const formats::Result built = formats::BuildCoordFrames(start, frames);
    message = built.message;
    if (!built.ok) return false;
    send.assign(kVxr100CoordHeader);
    send += frames;
    return true;
  };
  // The two header frames are never echoed.
  return ComUploadFrames(ctx, build, 2);
}

int ComUploadPcodeThread(RunContext& ctx) {
  auto build = [](const std::string& start, std::string& send, std::string& message) {
    const formats::Result built = formats::BuildPcodeFrames(start, send);
    message = built.message;
    return built.ok;
  };
  return ComUploadFrames(ctx, build, 0);
}

// The line uploads are refused when they would send nothing but the end line.
int ComUploadAlignThread(RunContext& ctx) {
  auto build = [](const std::string& start, std::string& send, std::string& message) {
    send = start;
    if (send.empty()) message = kMsgNoData;
    return !send.empty();
  };
  return ComUploadLines(ctx, build);
}

int ComUploadVxr200CoordThread(RunContext& ctx) {
  auto build = [](const std::string& start, std::string& send, std::string& message) {
    send = BuildCoordRecords(start);
    if (send.empty()) message = kMsgNoCoordRecords;
    return !send.empty();
  };
  return ComUploadLines(ctx, build);
}

int ComUploadVxr200CodeThread(RunContext& ctx) {
  auto build = [](const std::string& start, std::string& send, std::string& message) {
    send = BuildCodeRecords(start);
    if (send.empty()) message = kMsgNoData;
    return !send.empty();
  };
  return ComUploadLines(ctx, build);
}

}  // namespace vlink
