#pragma once
#include <string>

#include "kit/core/BLSingleton.h"

namespace Brightloop {

// Opens the game's store page. A desktop opens the store's web page in the browser.
class AppstoreHandler : public BLSingleton<AppstoreHandler> {
public:
    void openAppInStore();
    void openAppInStore(const std::string& appId);
    // The store page was closed.
    void appstoreClosed();
    // The store address of an application.
    static std::string StoreUrl(const std::string& appId);
};

}  // namespace Brightloop
