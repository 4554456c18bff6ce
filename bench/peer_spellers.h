// The two peers the comparison programs time beside our engine: hunspell and aspell, each
// opened on its Debian en_US dictionary (aspell on a master of its own when one is named,
// hunspell only when asked for), and closed again when this goes.
#pragma once

#include <aspell.h>
#include <hunspell/hunspell.h>

#include <string>

namespace bench {

class PeerSpellers {
 public:
  // master: an aspell master word list made by "aspell create master", or empty for en_US.
  explicit PeerSpellers(const std::string& master = {}, bool with_hunspell = true) {
    if (with_hunspell) hun = Hunspell_create("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, "lang", master.empty() ? "en_US" : "en");
    if (!master.empty()) aspell_config_replace(config, "master", master.c_str());
    aspell_config_replace(config, "encoding", "utf-8");
    AspellCanHaveError* made = new_aspell_speller(config);
    delete_aspell_config(config);
    if (aspell_error_number(made) != 0) {
      error = aspell_error_message(made);
      delete_aspell_can_have_error(made);
      return;
    }
    asp = to_aspell_speller(made);
  }
  ~PeerSpellers() {
    if (asp) delete_aspell_speller(asp);
    if (hun) Hunspell_destroy(hun);
  }
  PeerSpellers(const PeerSpellers&) = delete;
  PeerSpellers& operator=(const PeerSpellers&) = delete;

  Hunhandle* hun = nullptr;
  AspellSpeller* asp = nullptr;
  std::string error;  // why aspell could not be opened; empty when it is there
};

}  // namespace bench
