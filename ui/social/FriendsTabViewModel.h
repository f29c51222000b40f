#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/ViewModel.h"

namespace Pellow {

class FriendChatViewModel;
class FriendsListViewModel;
class PellowProfile;

// The social screen's friends tab: the friends list, and in its place a friend's chat once one is
// chosen, whose back button returns to the list.
class FriendsTabViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Show() override;

    void OpenFriendsList();
    void OpenFriendChat(std::shared_ptr<PellowProfile> friendProfile);

    FriendsListViewModel* FriendsList() const;
    FriendChatViewModel* FriendChat() const;
    // The channel of the chat opened last.
    const std::string& OpenChannel() const { return _openChannel; }

private:
    void HideAll();

    std::vector<vb::Ref<ViewModel>> _viewModels;
    std::string _openChannel;
    bool _initiated = false;
};

}  // namespace Pellow
