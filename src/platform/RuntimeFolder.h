// The player writes nothing anywhere. The toolkit, while it starts, looks up the user's runtime
// folder (XDG_RUNTIME_DIR); when the variable is unset (a plain terminal, some display managers,
// cron) or names a folder that does not qualify, it makes a folder of its own in the temporary
// folder ("runtime-<user>") and warns about it on stderr, where the player's own messages go.
#pragma once

#include <optional>
#include <string>

namespace kv::Platform {

// Whether `path` is a folder the toolkit takes as the runtime folder without changing anything:
// an existing folder (not a link) owned by the effective user that only its owner may enter
// (mode 0700).
bool IsUsableRuntimeFolder(const std::string& path);

// The runtime folder the process should name: XDG_RUNTIME_DIR when it qualifies, else the
// session's folder /run/user/<uid>, else the home folder (HOME, or the password entry's) when
// only its owner may enter it, as on a default Debian 12 installation and for root. Nothing when
// none of them qualifies.
std::optional<std::string> FindExistingRuntimeFolder();

// Call first in main, before the toolkit starts. Points XDG_RUNTIME_DIR at the folder that
// FindExistingRuntimeFolder finds, so that the toolkit neither creates one nor warns. When there
// is none, TMPDIR is pointed at a folder in which nothing can be created (the process's own
// descriptor list under /proc), so that the toolkit's fallback fails instead of writing; the
// toolkit then warns about that on stderr. The player makes no temporary files, so nothing else
// depends on TMPDIR.
void UseExistingRuntimeFolder();

}  // namespace kv::Platform
