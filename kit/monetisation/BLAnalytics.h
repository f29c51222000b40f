#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Brightloop {

// The kit's analytics facade as the kit core needs it. Until the analytics modules exist the design
// events are recorded (and logged) here, so that the kit's reports can be seen and tested.
class BLAnalytics {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct DesignEvent {
        std::string name;
        double value = 0.0;
        Fields fields;
    };

    static void NewDesignEvent(const std::string& name, double value = 0.0, const Fields& fields = {});
    static const std::vector<DesignEvent>& Recorded();
    static int Count(const std::string& name);
    static void ClearRecorded();
};

}  // namespace Brightloop
