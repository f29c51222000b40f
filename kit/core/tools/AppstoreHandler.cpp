/*
 * Builds a store page address from an application id and opens it in the browser; the overload
 * without an argument uses the running game's own identifier.
 */
#include "kit/core/tools/AppstoreHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Browser.h"
#include "engine/web/WebClient.h"

namespace Brightloop {

VB_COMPONENT(AppstoreHandler);

std::string AppstoreHandler::StoreUrl(const std::string& appId) {
    // The id is escaped because it becomes a query value, where a raw "&" would start another
    // parameter.
    return "https://play.google.com/store/apps/details?id=" + vb::WebClient::Escape(appId);
}

void AppstoreHandler::openAppInStore() { openAppInStore(vb::Application::identifier()); }

void AppstoreHandler::openAppInStore(const std::string& appId) { vb::Browser::OpenURL(StoreUrl(appId)); }

void AppstoreHandler::appstoreClosed() { vb::Log::Info("AppstoreHandler:: Appstore closed."); }

}  // namespace Brightloop
