/*
 * Turns the raw printer bytes of one print into a PDF and hands it to a file or to the print
 * server. PrintReader interprets the bytes, layOutSheets cuts the paper and printedPdf draws it in
 * memory, so nothing is written or sent unless all of that succeeded.
 */
#include "platform/pages/page_delivery.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/pages/cups_job.h"
#include "platform/pages/printed_sheets.h"
#include "platform/paper.h"
#include "platform/printed_page.h"

namespace plat {

bool deliverPrintedPages(const PageJob& job, const std::vector<uint8_t>& bytes, std::string& jobId,
                         std::string& error) {
    PrintReader reader(job.model);
    reader.take(bytes.data(), bytes.size());
    if (reader.failed()) {
        error = "the printer bytes cannot be printed: " + reader.error();
        return false;
    }
    const PrintedPaper paper = printedPaper(reader);
    std::string pdf;
    if (!printedPdf(paper, layOutSheets(job.paper, paper.length), pdf, error)) return false;

    if (job.destination.rfind("pdf:", 0) == 0) {
        const std::string path = job.destination.substr(4);
        if (path.empty()) {
            error = "pdf: names no file";
            return false;
        }
        if (!writeFileAtomically(path, pdf.data(), pdf.size())) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    // What does not start with pdf: is taken as cups:, whose five characters are cut off; an empty
    // rest means the default destination.
    return sendPdfToCups(job.destination.substr(5), pdf, job.title, job.stallMs, jobId, error);
}

}  // namespace plat
