/*
 * Reads one menu panel's layout file and hands back a JSON object even on failure, because
 * nlohmann's value(), which the builders call, throws on non-objects.
 */
#include "content/menu/menu_context.h"

#include "content/content_loader.h"
#include "platform/log.h"

namespace kavo {

nlohmann::json MenuContext::LoadPanel(const std::string& name) {
  const std::string file = "scenes/menu/" + name + ".json";
  nlohmann::json out;
  if (!ContentLoader::ReadJson(file, out))
    return nlohmann::json::object();
  if (!out.is_object()) {
    Log::Error("[Content] " + file + ": must be an object; the panel uses its defaults");
    return nlohmann::json::object();
  }
  return out;
}

}  // namespace kavo
