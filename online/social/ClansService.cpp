#include "online/social/ClansService.h"

#include "engine/core/FieldIO.h"
#include "engine/core/JsonFile.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"

namespace Pellow {

VB_COMPONENT(ClansService);

using ServiceLocator::Service;

void ClansService::Awake() { Service<ClansService>::Register(this); }

void ClansService::OnDestroy() { Service<ClansService>::Unregister(this, true); }

void ClansService::GetGroupMemberships(const EntityKey& entity,
                                       std::function<void(const std::vector<GroupMembership>&)> onComplete,
                                       std::function<void(const vb::hosted::BackendError&)> onFailure) {
    vb::hosted::GameBackend::Instance().ExecuteFunction(
        entity.Id, "ListMembership", vb::Json{{"Type", entity.Type}, {"Id", entity.Id}}.dump(),
        [onComplete](const vb::hosted::GameBackend::FunctionResult& result) {
            std::vector<GroupMembership> groups;
            vb::Json doc;
            std::string error;
            vb::JsonFile::Parse(result.Result, doc, error);  // with its nesting limit; null when refused
            if (doc.is_array())
                for (auto& g : doc)
                    if (g.is_object())
                        groups.push_back({g.value("GroupId", std::string()), g.value("GroupName", std::string())});
            if (onComplete) onComplete(groups);
        },
        [onFailure](const vb::hosted::BackendError& error) {
            if (onFailure) onFailure(error);
        });
}

}  // namespace Pellow
