// TProgramInfo: facts about the program itself that its windows show.
#pragma once

namespace kv {

class TProgramInfo {
 public:
  // The product's web site, the one place that holds it. The results window shows it as the
  // hint of the product's name and opens it (with "redirect-from-player" appended) on a click;
  // the program itself never goes to the network.
  static constexpr const char* WebSiteAddress() { return "https://kvplayer.example/"; }
};

}  // namespace kv
