// The class library's application object: the owner of the library's forms. It is made
// when the library loads and destroyed, with everything it owns, when it unloads.
#pragma once

#include "platform/component.h"

namespace platform {

TComponent* Application();
// Frees the application object and what it owns; a later Application() makes a new one.
void DestroyApplication();

}  // namespace platform
