// The two peers the comparison programs time beside our engine: hunspell and aspell, each
// opened on its Debian en_US dictionary, and closed again when this goes.
#pragma once

#include <aspell.h>
#include <hunspell/hunspell.h>

#include <string>

namespace bench {

class PeerSpellers {
 public:
  PeerSpellers() {
    hun = Hunspell_create("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, "lang", "en_US");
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
  std::string error;  // why aspell could not be opened; empty when both are there
};

}  // namespace bench
