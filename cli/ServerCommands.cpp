// upload and download: a data directory copied into an empty database, and
// a database's inventory written out as the four data files.
#include <system_error>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "server/ServerModule.h"

namespace tavrin {
namespace {

// Loads the local data before the server module, so a data directory that LoadSoundData turns down
// ends the command before Upload is called.
class UploadCommand : public Command {
public:
    std::string_view Name() const override { return "upload"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        if (int status = CheckPositionals(args, 1, "upload", "URL", context.report))
            return status;
        DataSession session(context.directory, &context.report);
        if (int status = LoadSoundData(session, context.report))
            return status;
        std::string problem;
        const ServerModule* module = LoadServerModule(problem);
        // The order of the two tests matters: a null module stops the expression before the call
        // through it. Either way `problem` carries the reason into the one message below.
        if (module == nullptr ||
            !module->Upload(args.positionals[0], session.Vendors(), session.Inventory(), problem))
            return context.report.Failure("upload: " + problem);
        // The counts come from the session that was handed to Upload, not from a query of the
        // database afterwards.
        context.out << "uploaded " << session.Vendors().AllVendors().size() << " vendors, "
                    << session.Inventory().GetAllItems().size() << " items, "
                    << session.Inventory().ActivityCount() << " activities and "
                    << session.Inventory().GetCustomers().size() << " customers\n";
        return kExitOk;
    }
};

// Goes from cheap checks to lasting effects: arguments, target directory, lock, the whole
// inventory read into memory, and only then the files.
class DownloadCommand : public Command {
public:
    std::string_view Name() const override { return "download"; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        // Tested ahead of the positionals, and needed before the calls through context.server
        // further down.
        if (context.server == nullptr)
            return context.report.UsageError(
                "download: it reads a database: tavrin-cli --server URL download DIR");
        if (int status = CheckPositionals(args, 1, "download", "DIR", context.report))
            return status;
        const std::filesystem::path target = context.Resolve(args.positionals[0]);
        // With an error code passed, a file system error is not thrown; is_directory then answers
        // false and the command stops. The name check below uses symlink_status, which does not
        // follow links, so even a dangling link named like a data file counts as present.
        std::error_code ec;
        if (!std::filesystem::is_directory(target, ec))
            return context.report.Failure(target.string() + ": no such directory");
        // Nothing of a shop already there is written over.
        for (const char* name : kDataFiles)
            if (std::filesystem::exists(std::filesystem::symlink_status(target / name, ec)))
                return context.report.Failure(
                    target.string() + " already holds " + name +
                    "; download writes into a directory without Tallyvane data");
        // This session loads no data here; it serves for BeginChange, and stays in scope until
        // CommitFiles is done.
        DataSession lockHolder(target);
        std::string problem;
        if (!lockHolder.BeginChange(problem))
            return context.report.Failure(problem);
        // Must outlive `files`, whose writers hold a reference to it. A failed load returns before
        // CommitFiles is reached.
        InventoryImages images;
        if (!context.server->Load(images, problem))
            return context.report.Failure("download: cannot read the inventory from " +
                                          context.server->Describe() + ": " + problem);
        // One entry per data file, with `f` indexing both kDataFiles and InventoryImages::File, so
        // the two must keep the same order. `f` is captured by value because the loop changes it
        // before the writers run; each writer stops at the first piece the sink refuses.
        std::vector<FileToCommit> files;
        for (std::size_t f = 0; f < InventoryImages::kFiles; ++f)
            files.push_back({target / kDataFiles[f], [&images, f](FileSink& sink) {
                                 for (std::string_view piece :
                                      images.Pieces(static_cast<InventoryImages::File>(f)))
                                     if (!sink.Write(piece))
                                         return false;
                                 return true;
                             }});
        const SaveResult saved = CommitFiles(target, files);
        if (!saved.Saved())
            return context.report.Failure("cannot write " + saved.file + " in " + target.string() +
                                          ": " + saved.Reason());
        // Reached only when the commit has succeeded; each failure above returns without reporting
        // a change.
        context.ChangeMade();
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Command> MakeUploadCommand() {
    return std::make_unique<UploadCommand>();
}

std::unique_ptr<Command> MakeDownloadCommand() {
    return std::make_unique<DownloadCommand>();
}

}  // namespace tavrin
