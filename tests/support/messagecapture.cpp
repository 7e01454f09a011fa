#include "support/messagecapture.h"

#include <utility>

namespace {
// Records a text into the capture's lists and passes it on to the receiver it replaced.
MessageEcho recorder(std::vector<std::string>& all, std::vector<std::string>& kind, const MessageEcho& previous) {
  return [&all, &kind, &previous](const std::string& text) {
    all.push_back(text);
    kind.push_back(text);
    if (previous) previous(text);
  };
}
}  // namespace

int countlines(const std::vector<std::string>& lines, const std::string& part) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

MessageCapture::MessageCapture() {
  previousecho = setmessageecho(recorder(all, shown, previousecho));
  previousbox = platform::setboxecho(recorder(all, boxed, previousbox));
  previouswarning = sethiddenwarningsink(recorder(all, kept, previouswarning));
}

MessageCapture::~MessageCapture() {
  setmessageecho(std::move(previousecho));
  platform::setboxecho(std::move(previousbox));
  sethiddenwarningsink(std::move(previouswarning));
}

std::string MessageCapture::text() const {
  std::string t;
  for (const std::string& line : all) t += line + "\n";
  return t;
}

void MessageCapture::clear() {
  all.clear();
  shown.clear();
  boxed.clear();
  kept.clear();
}

void MessageCapture::reconnect() {
  previousecho = nullptr;
  previouswarning = nullptr;
  setmessageecho(recorder(all, shown, previousecho));
  sethiddenwarningsink(recorder(all, kept, previouswarning));
}
