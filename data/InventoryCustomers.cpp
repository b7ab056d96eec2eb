// The customer table: Customer.DDG, adding, changing, rebuilding from the
// sales, sorting, and the purchases of one customer.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "data/ByteStream.h"
#include "data/CustomerSorting.h"
#include "data/CustomerTable.h"
#include "data/FileCommit.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/Matching.h"
#include "data/RecordFields.h"
#include "data/Sorting.h"

namespace tavrin {
namespace {

bool IsBlank(const CustomerRecord& c) {
    return FieldText(c.lastName).empty() && FieldText(c.street).empty() &&
           FieldText(c.phone).empty();
}

// Two customers are the same one when last name, first name and street agree
// in any mix of case.
bool SameCustomer(const CustomerRecord& a, const CustomerRecord& b) {
    return EqualNoCase(FieldText(a.lastName), FieldText(b.lastName)) &&
           EqualNoCase(FieldText(a.firstName), FieldText(b.firstName)) &&
           EqualNoCase(FieldText(a.street), FieldText(b.street));
}

// The sales to carry a changed customer into are found by the old last name,
// first name and phone.
bool SameSaleIdentity(const CustomerRecord& sale, const CustomerRecord& old) {
    return EqualNoCase(FieldText(sale.lastName), FieldText(old.lastName)) &&
           EqualNoCase(FieldText(sale.firstName), FieldText(old.firstName)) &&
           EqualNoCase(FieldText(sale.phone), FieldText(old.phone));
}

// Purchases match on the exact bytes of the names, street and city.
bool SamePurchaser(const CustomerRecord& sale, const CustomerRecord& who) {
    return FieldText(sale.lastName) == FieldText(who.lastName) &&
           FieldText(sale.firstName) == FieldText(who.firstName) &&
           FieldText(sale.street) == FieldText(who.street) &&
           FieldText(sale.city) == FieldText(who.city);
}

// A key under which SameCustomer customers, and only they, are equal.
void AppendFolded(std::string& out, std::string_view text) {
    for (char ch : text)
        out.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
}
std::string IdentityKey(const CustomerRecord& c) {
    std::string key;
    AppendFolded(key, FieldText(c.lastName));
    key.push_back('\0');  // fields hold no zero byte, so this separates them
    AppendFolded(key, FieldText(c.firstName));
    key.push_back('\0');
    AppendFolded(key, FieldText(c.street));
    return key;
}

void Terminate(CustomerRecord& c) {
    TerminateFields(&c, kCustomerTextFields);
}

}  // namespace

void OfferSaleCustomers(std::vector<CustomerRecord>& table, std::span<const ActivityList> lists,
                        int key) {
    // Offering the customers one by one, each landing at its sorted place,
    // ends with the old table and the new customers (in the order offered)
    // sorted stably; a set of identities makes each offer O(1) instead of a
    // walk over the table.
    std::vector<CustomerRecord> grown = table;
    std::unordered_set<std::string> known;
    known.reserve(grown.size());
    for (const CustomerRecord& c : grown)
        known.insert(IdentityKey(c));
    std::size_t before = grown.size();
    for (const ActivityList& list : lists) {
        for (ActivityView a : list) {
            if (a.Kind() != kSold)
                continue;
            CustomerRecord c;
            std::memcpy(&c, a.Body() + offsetof(SoldActivity, customer), sizeof c);
            Terminate(c);
            if (IsBlank(c) || !known.insert(IdentityKey(c)).second)
                continue;
            grown.push_back(c);
        }
    }
    if (grown.size() == before)
        return;
    ApplyOrder(grown, CustomerOrder(grown, key));
    table.swap(grown);
}

std::vector<CustomerRecord> CInventoryData::ReadCustomers(std::span<const ActivityList> lists,
                                                          bool& fromFile, bool& mended) {
    std::vector<CustomerRecord> customers;
    FileContents file =
        ReadRecordFile(customerPath_, sizeof(CustomerRecord), damage_, keepCustomers_, loadMode_);
    if (file.state == FileContents::State::kNoMemory)
        throw std::bad_alloc();
    fromFile = file.state == FileContents::State::kRead;
    if (fromFile) {
        customers = RecordsOf<CustomerRecord>(file.bytes);
        if (ReportIfShortened(file, customerPath_, damage_, keepCustomers_, loadMode_)) {
            customers.clear();
            fromFile = false;
        }
    }
    if (!fromFile)
        OfferSaleCustomers(customers, lists, customerSortKey_);
    mended = !fromFile || file.bytes.size() % sizeof(CustomerRecord) != 0;
    return customers;
}

DoneResult CInventoryData::LoadCustomers() {
    try {
        bool fromFile = false;
        bool mended = false;
        std::vector<CustomerRecord> customers = ReadCustomers(activities_, fromFile, mended);
        customers_.swap(customers);
        customersDirty_ = mended;
        changes_.Untrack();  // the items beside it were not read with it
        return fromFile ? kDone : kNotDone;
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
}

DoneResult CInventoryData::WriteCustomers() const {
    if (keepCustomers_ || NotFilesImage())
        return kNotDone;
    try {
        const FileToCommit file{
            customerPath_, [this](FileSink& out) {
                return out.Write(RecordBytes(customers_.data(), customers_.size()));
            }};
        if (!CommitFiles(directory_, {&file, 1}).Saved())
            return kNotDone;
        customersDirty_ = false;
        changes_.Untrack();  // the other files may lack changes it holds
        return kDone;
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
}

int CInventoryData::AddCustomer(CustomerRecord customer) {
    Terminate(customer);
    if (IsBlank(customer))
        return kCustomerAdded;
    for (const CustomerRecord& c : customers_) {
        if (SameCustomer(c, customer))
            return kCustomerExists;
    }
    try {
        auto less = [key = customerSortKey_](const CustomerRecord& a, const CustomerRecord& b) {
            return CompareCustomerKey(a, b, key) < 0;
        };
        if (std::is_sorted(customers_.begin(), customers_.end(), less)) {
            // After every customer it does not come before, as a stable sort
            // of the appended table would put it; a failed insert changes
            // nothing.
            auto place = std::upper_bound(customers_.begin(), customers_.end(), customer, less);
            const auto at = static_cast<std::size_t>(place - customers_.begin());
            customers_.insert(place, customer);
            changes_.Add(ChangeKind::kCustomerInsert, at, RecordBytes(&customer, 1));
            MarkChanged(false, false, true, true);
        } else {
            std::vector<CustomerRecord> grown = customers_;
            grown.push_back(customer);
            ApplyOrder(grown, CustomerOrder(grown, customerSortKey_));
            customers_.swap(grown);
            MarkChanged(false, false, true);
        }
        return kCustomerAdded;
    } catch (const std::bad_alloc&) {
        return kCustomerNoMemory;
    }
}

ChangeResult CInventoryData::AddCustomers(std::span<const CustomerRecord> customers) {
    try {
        std::vector<CustomerRecord> grown;
        grown.reserve(customers_.size() + customers.size());
        grown.insert(grown.end(), customers_.begin(), customers_.end());
        for (CustomerRecord customer : customers) {
            Terminate(customer);
            grown.push_back(customer);
        }
        customers_.swap(grown);
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
    MarkChanged(false, false, true);
    return kChangeMade;
}

ChangeResult CInventoryData::ModifyCustomer(CustomerRecord customer, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= customers_.size())
        return kChangeFailed;
    Terminate(customer);
    CustomerRecord& slot = customers_[static_cast<std::size_t>(position)];
    CustomerRecord old = slot;
    slot = customer;
    bool salesChanged = false;
    for (ActivityList& list : activities_) {
        salesChanged |= list.Update([&](ActivityRecord& a) {
            if (a.kind != kSold || !SameSaleIdentity(a.sold.customer, old))
                return false;
            a.sold.customer = customer;
            return true;
        });
    }
    // A change that reaches sales is written whole.
    changes_.Add(ChangeKind::kCustomerReplace, static_cast<std::size_t>(position),
                 RecordBytes(&customer, 1));
    MarkChanged(false, salesChanged, true, !salesChanged);
    return kChangeMade;
}

ChangeResult CInventoryData::RebuildCustomers() {
    try {
        std::vector<CustomerRecord> rebuilt;
        OfferSaleCustomers(rebuilt, activities_, customerSortKey_);
        customers_.swap(rebuilt);
        MarkChanged(false, false, true);
        return kChangeMade;
    } catch (const std::bad_alloc&) {
        return kChangeFailed;
    }
}

void CInventoryData::SortCustomers(int key) {
    if (!IsCustomerSortKey(key))
        return;
    customerSortKey_ = key;
    try {
        const std::vector<std::size_t> order = CustomerOrder(customers_, key);
        if (IsIdentity(order))
            return;
        std::vector<CustomerRecord> sorted = customers_;
        ApplyOrder(sorted, order);
        customers_.swap(sorted);
        MarkChanged(false, false, true);
    } catch (const std::bad_alloc&) {
        // The table keeps its order.
    }
}

std::vector<ActivityRecord> CInventoryData::CustomerPurchases(
    const CustomerRecord& customer) const {
    try {
        CustomerRecord who = customer;
        Terminate(who);
        std::vector<ActivityRecord> bought;
        for (const ActivityList& list : activities_) {
            for (ActivityView a : list) {
                if (a.Kind() != kSold)
                    continue;
                ActivityRecord sale = a.Record();
                if (SamePurchaser(sale.sold.customer, who))
                    bought.push_back(sale);
            }
        }
        ApplyOrder(bought, ActivityOrder(bought, kActivityByDate, items_));
        return bought;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace tavrin
