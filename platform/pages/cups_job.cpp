#include "platform/pages/cups_job.h"

#include <cups/cups.h>

#include <sys/socket.h>

namespace plat {
namespace {

// Called when the server has not answered for the connection's timeout: give up.
int giveUp(http_t*, void*) { return 0; }

std::string lastError() {
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(": ") + text : std::string();
}

bool failedIpp(ipp_status_t status) { return status > IPP_STATUS_OK_CONFLICTING; }

// The state the server gives the job now, or 0 when it does not say.
int jobState(http_t* http, const char* destName, int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     destName);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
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

}  // namespace

bool sendPdfToCups(const std::string& queue, const std::string& pdf, const std::string& title, int stallMs,
                   std::string& jobId, std::string& error) {
    const std::string server = cupsServer();
    http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, stallMs, nullptr);
    if (http == nullptr) {
        error = "cannot reach the print server " + server;
        return false;
    }
    httpSetTimeout(http, stallMs / 1000.0, giveUp, nullptr);
    cups_dest_t* dest = cupsGetNamedDest(http, queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (dest == nullptr) {
        error = (queue.empty() ? std::string("no default printer") : "no printer queue " + queue) + " on " + server +
                lastError();
        httpClose(http);
        return false;
    }
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    int id = 0;
    bool ok = !failedIpp(cupsCreateDestJob(http, dest, info, &id, title.c_str(), 0, nullptr)) && id > 0;
    if (!ok) error = std::string("the queue ") + dest->name + " refused the job" + lastError();
    if (ok && cupsStartDestDocument(http, dest, info, id, title.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1) !=
                  HTTP_STATUS_CONTINUE) {
        ok = false;
        error = std::string("the queue ") + dest->name + " did not take the document" + lastError();
    }
    if (ok && cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
        ok = false;
        error = std::string("sending the document to ") + dest->name + " failed" + lastError();
        cupsFinishDestDocument(http, dest, info);
    }
    if (ok && failedIpp(cupsFinishDestDocument(http, dest, info))) {
        ok = false;
        error = std::string("the queue ") + dest->name + " refused the document" + lastError();
    }
    if (ok) {
        const int state = jobState(http, dest->name, id);
        if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED) {
            ok = false;
            error = std::string("the print server gave up job ") + dest->name + "-" + std::to_string(id);
        }
    }
    if (ok) jobId = std::string(dest->name) + "-" + std::to_string(id);
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    httpClose(http);
    return ok;
}

}  // namespace plat
