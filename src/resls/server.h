// The language server: the protocol's methods over a Workspace.
#pragma once

#include <memory>
#include <string>

#include "resls/message.h"
#include "resls/workspace.h"

namespace resls {

class Server : public Handler {
 public:
  /// Notifications (the diagnostics) go out through the connection, once set.
  void SetConnection(Connection* connection) { connection_ = connection; }

  Json Initialize(const Json& params) override;
  Json Request(const std::string& method, const Json& params, bool* known) override;
  void Notify(const std::string& method, const Json& params) override;

  /// The workspace, after initialize.
  Workspace* Space() { return workspace_.get(); }

  Json Hover(const std::string& path, int line, int character);
  Json Definition(const std::string& path, int line, int character);
  Json Completion(const std::string& path, int line, int character);
  Json Symbols(const std::string& path);
  Json CodeActions(const std::string& uri, const Json& diagnostics);
  /// The publishDiagnostics parameters of a file.
  Json Diagnostics(const std::string& path);

 private:
  void Publish(const std::set<std::string>& paths);
  Json RangeOf(const std::string& path, const std::string& text, int line, int column);

  Connection* connection_ = nullptr;
  std::unique_ptr<Workspace> workspace_;
};

}  // namespace resls
