// Sending a document to a CUPS destination through libcups: the server the system's client
// settings name (CUPS_SERVER, the client.conf, else the local one).
#pragma once
#include <string>

namespace plat {

// Sends the PDF bytes to queue (empty: the default destination) as one job titled title.
// Every step waits at most stallMs for the server. True when the server took the job, with
// its id ("QUEUE-12") in jobId; false with the reason in error: no server, no such queue, a
// refused job, or one the server gave up at once.
bool sendPdfToCups(const std::string& queue, const std::string& pdf, const std::string& title, int stallMs,
                   std::string& jobId, std::string& error);

}  // namespace plat
