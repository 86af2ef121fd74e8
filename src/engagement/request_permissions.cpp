/*
 * Asks for the posting permission on the first frame, and marks the session only when a request
 * was really made, so an existing grant leaves the flag unset.
 */
#include "engagement/request_permissions.h"

#include "platform/services/notification_service.h"
#include "profile/game_session.h"

namespace kavo {

void RequestPermissions::OnFirstFrame() {
  NotificationService* service = NotificationService::Current();
  if (!service)
    return;
  bool& requested = GameSession::Current().engagement.HasBeenRequested;
  if (service->HasPermission(NotificationService::kPostPermission) || requested)
    return;
  service->RequestPermission(NotificationService::kPostPermission);
  requested = true;
}

}  // namespace kavo
