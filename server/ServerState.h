#pragma once
#include <string>

#include "server/Catalog.h"
#include "server/Database.h"
#include "server/EventWriter.h"
#include "server/PollWaiters.h"
#include "server/ServerOptions.h"
#include "server/TitleContent.h"
#include "server/WriteQueue.h"

namespace velbrook::server {

// What every handler shares: the options, the database, the title's content and the held polls.
// Nothing here is player state; the database holds all of that.
class ServerState {
public:
    ServerState(const ServerOptions& options)
        : Options(options), Db(options.DatabasePath), Content(options.TitleDataPath, options.ContentDir),
          Items(options.CatalogDir), Events(Db, Waiters), Writes(Db) {
        TicketSecret = TitleContent::TicketSecret(Db);
    }
    ServerOptions Options;
    Database Db;
    TitleContent Content;
    Catalog Items;
    PollWaiters Waiters;
    EventWriter Events;
    WriteQueue Writes;
    std::string TicketSecret;
    // Where the server answers, for the addresses it hands out ("http://127.0.0.1:PORT").
    std::string BaseUrl;
};

}  // namespace velbrook::server
