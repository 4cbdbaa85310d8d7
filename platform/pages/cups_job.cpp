#include "platform/pages/cups_job.h"

#include <cups/cups.h>

#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace plat {
namespace {

// How long a connection may go without a byte either way, and whether it went that long.
struct Stall {
    double seconds;
    bool reached = false;
};

// Called each time a wait on the connection ends without a byte: false (give up) once the
// server has been silent for the stall time. After that the connection counts as dead, so a
// request that libcups tries again gives up at its first wait instead of waiting as long
// once more.
int keepWaiting(http_t* http, void* data) {
    auto* stall = static_cast<Stall*>(data);
    if (!stall->reached && std::difftime(std::time(nullptr), httpGetActivity(http)) >= stall->seconds)
        stall->reached = true;
    return stall->reached ? 0 : 1;
}

bool failedIpp(ipp_status_t status) { return status > IPP_STATUS_OK_CONFLICTING; }

// ": " and libcups' reason for the last request's failure, or nothing when it names none.
std::string lastError() {
    if (!failedIpp(cupsLastError())) return "";
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(": ") + text : std::string();
}

// The URI of the queue on the server, as requests about it name it.
void addPrinterUri(ipp_t* request, const char* queue) {
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
}

// The state the server gives the job now, or 0 when it does not say.
int jobState(http_t* http, const char* destName, int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    addPrinterUri(request, destName);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/");
    int state = 0;
    if (response != nullptr) {
        ipp_attribute_t* attr = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        if (attr != nullptr) state = ippGetInteger(attr, 0);
        ippDelete(response);
    }
    return state;
}

// The queue's name as the server knows it: the one asked for, or the server's default when
// queue is empty. False with the reason when there is none or the server does not answer.
bool findQueue(http_t* http, const std::string& server, const std::string& queue, std::string& name,
               std::string& error) {
    ipp_t* request = ippNewRequest(queue.empty() ? IPP_OP_CUPS_GET_DEFAULT : IPP_OP_GET_PRINTER_ATTRIBUTES);
    if (!queue.empty()) addPrinterUri(request, queue.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(http, request, "/");
    ipp_attribute_t* attr = response != nullptr ? ippFindAttribute(response, "printer-name", IPP_TAG_NAME)
                                                : nullptr;
    if (attr != nullptr && !failedIpp(cupsLastError())) name = ippGetString(attr, 0, nullptr);
    ippDelete(response);
    if (!name.empty()) return true;
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND || response != nullptr)
        error = (queue.empty() ? std::string("no default printer") : "no printer queue " + queue) + " on " +
                server + lastError();
    else
        error = "the print server " + server + " does not answer";
    return false;
}

}  // namespace

bool sendPdfToCups(const std::string& queue, const std::string& pdf, const std::string& title, int stallMs,
                   std::string& jobId, std::string& error) {
    const std::string server = cupsServer();
    http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, stallMs,
                                nullptr);
    if (http == nullptr) {
        error = "cannot reach the print server " + server;
        return false;
    }
    // Every request on this connection gives up when the server is silent for stallMs: its
    // waits are at most a second long and each asks keepWaiting.
    Stall stall{std::ceil(stallMs / 1000.0)};
    httpSetTimeout(http, std::min(stallMs, 1000) / 1000.0, keepWaiting, &stall);
    std::string name;
    bool ok = findQueue(http, server, queue, name, error);
    int id = 0;
    if (ok) {
        id = cupsCreateJob(http, name.c_str(), title.c_str(), 0, nullptr);
        ok = id > 0;
        if (!ok) error = "the queue " + name + " refused the job" + lastError();
    }
    if (ok &&
        cupsStartDocument(http, name.c_str(), id, title.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        ok = false;
        error = "the queue " + name + " did not take the document" + lastError();
    }
    if (ok && cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
        ok = false;
        error = "sending the document to " + name + " failed" + lastError();
        cupsFinishDocument(http, name.c_str());
    }
    if (ok && failedIpp(cupsFinishDocument(http, name.c_str()))) {
        ok = false;
        error = "the queue " + name + " refused the document" + lastError();
    }
    if (ok) {
        const int state = jobState(http, name.c_str(), id);
        if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED) {
            ok = false;
            error = "the print server gave up job " + name + "-" + std::to_string(id);
        }
    }
    if (ok) jobId = name + "-" + std::to_string(id);
    httpClose(http);
    return ok;
}

}  // namespace plat
