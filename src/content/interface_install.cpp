/*
 * Ties the button sound to the interface system of whichever world is current when it is called.
 */
#include "content/interface_install.h"

#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "shell/audio_system.h"
#include "shell/sound_ids.h"

namespace kavo {

void InstallInterface() {
  auto ui = UiSystem::Install(World::Current());
  ui->onButtonClicked = [] { AudioSystem::_CallSound(Sounds::kButton); };
}

}  // namespace kavo
