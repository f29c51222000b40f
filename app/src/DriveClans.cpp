#include "app/src/DriveSession.h"

namespace Velbrook {

namespace {
DriveSession::Poll NotYet(const DriveCommand& c) {
    return [c] { return std::optional<std::string>(DriveFailure(c.name, "the clan screens are not in this build")); };
}
}  // namespace

DriveSession::Poll DriveSession::CreateClan(const DriveCommand& c) { return NotYet(c); }
DriveSession::Poll DriveSession::JoinClan(const DriveCommand& c) { return NotYet(c); }
DriveSession::Poll DriveSession::OpenClans(const DriveCommand& c) { return NotYet(c); }
DriveSession::Poll DriveSession::ClanNoticeWait(const DriveCommand& c) { return NotYet(c); }

}  // namespace Velbrook
