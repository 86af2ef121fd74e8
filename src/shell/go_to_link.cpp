/*
 * Hands linkAndroid to the system on request; linkIOS plays no part here.
 */
#include "shell/go_to_link.h"

#include "platform/application.h"

namespace kavo {

void GoToLink::OpenURL() {
  Application::OpenUrl(linkAndroid);
}

}  // namespace kavo
