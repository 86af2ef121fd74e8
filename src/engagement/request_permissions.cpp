/*
 * Checks for the permission at object start, with a static flag shared by all instances.
 */
#include "engagement/request_permissions.h"

#include "platform/services/notification_service.h"

namespace kavo {

void RequestPermissions::OnFirstFrame() {
  NotificationService* service = NotificationService::Current();
  if (!service)
    return;
  if (service->HasPermission(NotificationService::kPostPermission) || HasBeenRequested)
    return;
  service->RequestPermission(NotificationService::kPostPermission);
  // Stays false without a service, so a later object can still ask.
  HasBeenRequested = true;
}

}  // namespace kavo
