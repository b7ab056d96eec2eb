/*
 * Drives the customer table of CInventoryData through its public calls and compares the table, the
 * recorded sales and the bytes of Customer.DDG with expected values. Customers enter by
 * AddCustomer, by a sale recorded with its last argument 1, from the file, or by a rebuild from
 * the sales. The helpers build records and turn results into short lists of strings, so that one
 * matcher checks both content and order. Return values do not share one sense: AddSold gives 1 for
 * a recorded sale, while ModifyCustomer and RebuildCustomers give 0 for success.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CustomerSorting.h"
#include "data/InventoryData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

CustomerRecord Customer(std::string_view last, std::string_view first = "",
                        std::string_view street = "", std::string_view city = "",
                        std::string_view phone = "") {
    // Tests below compare whole records byte for byte with the file, so the bytes no SetField call
    // writes need a known value too. State and zip are not parameters; a caller that needs them
    // sets them afterwards.
    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, last);
    SetField(c.firstName, first);
    SetField(c.street, street);
    SetField(c.city, city);
    SetField(c.phone, phone);
    return c;
}

// Copies the customer into the sale, so changing the caller's record later does not alter it. The
// default quantity of 1 makes the effect on stock easy to count.
SoldActivity SaleTo(const CustomerRecord& c, double quantity = 1) {
    SoldActivity s = Sold(quantity, 4.0, 2.5);
    s.customer = c;
    return s;
}

// Serves both as input for Customer.DDG and as the expected content after a write. The records
// follow one another in the order given, so a comparison also checks their order.
std::string CustomerBytes(std::initializer_list<CustomerRecord> customers) {
    Bytes b;
    for (const CustomerRecord& c : customers)
        b.Record_(c);
    return b;
}

// "Last First" for each customer, in table order.
std::vector<std::string> Names(std::span<const CustomerRecord> customers) {
    std::vector<std::string> names;
    for (const CustomerRecord& c : customers) {
        // The space is added even when the first name is empty, which is why expected names such
        // as "B " end in a blank.
        names.push_back(std::string(FieldText(c.lastName)) + " " +
                        std::string(FieldText(c.firstName)));
    }
    return names;
}

// Keeps the order of the input, so a matcher on the result checks the sequence of the activities
// as well as their dates.
std::vector<std::string> Dates(const std::vector<ActivityRecord>& activities) {
    std::vector<std::string> dates;
    for (const ActivityRecord& a : activities)
        dates.emplace_back(ActivityDateField(a));
    return dates;
}

// Adds nothing to the base fixture; the derived class gives these tests their own suite name.
class InventoryCustomersTest : public DataDirTest {};

// Two customers are the same when last name, first name and street agree without regard to case; a
// different city or phone does not make a new one. Because a blank customer also returns 1, the
// result alone does not show that the table grew, so the names are checked as well.
TEST_F(InventoryCustomersTest, AddSkipsBlanksAndCustomersEqualIgnoringCase) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddCustomer(Customer("Smith", "Ann", "1 Elm St")), 1);
    // Same last name, first name and street in another case: not added.
    EXPECT_EQ(table.AddCustomer(Customer("SMITH", "ann", "1 ELM st", "Other", "555")), 0);
    // Differs in the first name alone: a second customer.
    EXPECT_EQ(table.AddCustomer(Customer("Smith", "Bob", "1 Elm St")), 1);
    // Blank (no last name, street or phone) is "added" without entering.
    EXPECT_EQ(table.AddCustomer(Customer("", "OnlyFirst", "", "OnlyCity")), 1);
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Smith Ann", "Smith Bob"));
    // A phone alone makes a customer.
    EXPECT_EQ(table.AddCustomer(Customer("", "", "", "", "555-0100")), 1);
    EXPECT_EQ(table.GetCustomers().size(), 3u);
}

// With the city as key, "alpha" goes before "Zeta", "ALPHA" ties with "alpha" and lands behind it,
// and "Mid" falls between them and "Zeta". That gives B, C, D, A.
TEST_F(InventoryCustomersTest, AddPlacesByTheKeyAfterEqualOnes) {
    CInventoryData table(dir_);
    table.SortCustomers(kCustomerByCity);
    EXPECT_EQ(table.AddCustomer(Customer("A", "", "", "Zeta")), CInventoryData::kCustomerAdded);
    EXPECT_EQ(table.AddCustomer(Customer("B", "", "", "alpha")), CInventoryData::kCustomerAdded);
    EXPECT_EQ(table.AddCustomer(Customer("C", "", "", "ALPHA")), CInventoryData::kCustomerAdded);
    EXPECT_EQ(table.AddCustomer(Customer("D", "", "", "Mid")), CInventoryData::kCustomerAdded);
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("B ", "C ", "D ", "A "));
}

// The records come from a file because loading keeps file order, whereas AddCustomer would already
// place them by key. File order is B, a, c: by last name, ignoring case, this becomes a, B, c. By
// any other field "aa" and "AA" tie, so B stays ahead of c and a with "bb" comes last.
TEST_F(InventoryCustomersTest, EveryKeySortsStablyByItsField) {
    // Every field but the last name holds `v`; "aa" and "AA" tie.
    auto make = [](std::string_view last, std::string_view v) {
        CustomerRecord c = Customer(last, v, v, v, v);
        SetField(c.state, v);
        SetField(c.zip, v);
        return c;
    };
    const std::vector<std::string> byOtherField = {"B aa", "c AA", "a bb"};
    for (int key = kFirstCustomerSortKey; key <= kLastCustomerSortKey; ++key) {
        SCOPED_TRACE(key);
        Write("Customer.DDG", CustomerBytes({make("B", "aa"), make("a", "bb"), make("c", "AA")}));
        CInventoryData table(dir_);
        ASSERT_EQ(table.LoadCustomers(), 1);
        table.SortCustomers(key);
        EXPECT_EQ(table.CustomerSortKey(), key);
        if (key == kCustomerByLastName)
            EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("a bb", "B aa", "c AA"));
        else
            EXPECT_EQ(Names(table.GetCustomers()), byOtherField);
    }
    // 14 and 6 are not accepted as keys: the call leaves the key chosen before in force.
    CInventoryData table(dir_);
    table.SortCustomers(kCustomerByPhone);
    table.SortCustomers(14);
    table.SortCustomers(6);
    EXPECT_EQ(table.CustomerSortKey(), kCustomerByPhone);
}

// The last argument of AddSold decides whether the sale's customer is offered to the table.
// Recording the sale itself does not depend on it, nor on whether the customer is new, known or
// blank.
TEST_F(InventoryCustomersTest, RecordingASaleOffersItsCustomer) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt", "1", 10)), 0);
    ASSERT_EQ(table.AddSold(SaleTo(Customer("Doe", "Jo", "2 Oak")), 0, "1/2/1997", 1), 1);
    // Loading records with flag 0: no customer.
    ASSERT_EQ(table.AddSold(SaleTo(Customer("Roe", "Al")), 0, "1/2/1997", 0), 1);
    // Already listed, in another case: the sale is kept, the table unchanged.
    ASSERT_EQ(table.AddSold(SaleTo(Customer("DOE", "jo", "2 OAK", "", "999")), 0, "1/3/1997", 1),
              1);
    // A blank customer: the sale is recorded, no customer is added.
    ASSERT_EQ(table.AddSold(SaleTo(Customer("")), 0, "1/4/1997", 1), 1);
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Doe Jo"));
    // The known customer is left as it was: the phone "999" from the second sale is not merged
    // into the entry.
    EXPECT_EQ(FieldText(table.GetCustomers()[0].phone), "");
    EXPECT_EQ(table.ActivitiesOf(0).size(), 4u);
    // 10 in stock less four sales of 1 each; the sale recorded with flag 0 counts too.
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 6);
    // A row outside the list records nothing and offers nothing.
    EXPECT_EQ(table.AddSold(SaleTo(Customer("New")), 5, "1/4/1997", 1), 0);
    EXPECT_EQ(table.GetCustomers().size(), 1u);
}

// A sale belongs to the changed customer when names and phone match the old record, ignoring case;
// the street plays no part. The match has to use the old values, since the phone is the very field
// being changed here.
TEST_F(InventoryCustomersTest, ModifyCarriesTheChangeIntoMatchingSalesOnly) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddItem(Item("Nut")), 0);
    CustomerRecord ann = Customer("Smith", "Ann", "1 Elm", "Town", "555-1");
    EXPECT_EQ(table.AddCustomer(ann), CInventoryData::kCustomerAdded);
    EXPECT_EQ(table.AddSold(SaleTo(ann), 0, "1/1/1997", 0), 1);
    // Same names and phone in another case, another street: carried too.
    EXPECT_EQ(table.AddSold(SaleTo(Customer("SMITH", "ann", "9 Far Rd", "Else", "555-1")), 1,
                            "1/2/1997", 0),
              1);
    // Same names, another phone: keeps its own.
    EXPECT_EQ(
        table.AddSold(SaleTo(Customer("Smith", "Ann", "1 Elm", "Town", "555-2")), 1, "1/3/1997", 0),
        1);
    // An activity that is not a sale sits in the same list, and its quantity must come through the
    // change untouched.
    EXPECT_EQ(table.AddOrdered(Ordered(3), 1, "1/4/1997", 0), 1);

    // Starts from a copy of the old record because the new one replaces every field, both in the
    // table and in the matching sales.
    CustomerRecord changed = ann;
    SetField(changed.phone, "555-9");
    ASSERT_EQ(table.ModifyCustomer(changed, 0), 0);

    EXPECT_EQ(FieldText(table.GetCustomers()[0].phone), "555-9");
    EXPECT_EQ(FieldText(table.ActivitiesOf(0).At(0).sold.customer.phone), "555-9");
    const ActivityRecord& far = table.ActivitiesOf(1).At(0);
    EXPECT_EQ(FieldText(far.sold.customer.phone), "555-9");
    EXPECT_EQ(FieldText(far.sold.customer.street), "1 Elm");  // the whole new record
    EXPECT_EQ(FieldText(table.ActivitiesOf(1).At(1).sold.customer.phone), "555-2");
    EXPECT_EQ(table.ActivitiesOf(1).At(2).ordered.quantity, 3);
}

// Position 1 is the first one past the end of a table with one customer. The result 1 means
// refused, the reverse of AddCustomer, where 1 means accepted.
TEST_F(InventoryCustomersTest, ModifyOutsideTheTableChangesNothing) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddCustomer(Customer("Smith", "Ann")), CInventoryData::kCustomerAdded);
    for (int position : {-1, 1, 1000}) {
        EXPECT_EQ(table.ModifyCustomer(Customer("Other"), position), 1);
    }
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Smith Ann"));
}

// The changed customer keeps its position even though "Zed" now stands before "Baker", so a
// position the caller holds still names the same customer.
TEST_F(InventoryCustomersTest, ModifyDoesNotResort) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddCustomer(Customer("Able")), CInventoryData::kCustomerAdded);
    EXPECT_EQ(table.AddCustomer(Customer("Baker")), CInventoryData::kCustomerAdded);
    EXPECT_EQ(table.ModifyCustomer(Customer("Zed"), 0), 0);
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Zed ", "Baker "));
}

// The rebuild takes its customers from the sales that are left, not from the old table. Walkin has
// no sale and is dropped, and Old loses the only one to the purge.
TEST_F(InventoryCustomersTest, RebuildAfterAPurgeDropsCustomersWithoutSales) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddItem(Item("Nut")), 0);
    EXPECT_EQ(table.AddSold(SaleTo(Customer("Old", "Only", "1 A St")), 0, "12/31/1995", 1), 1);
    EXPECT_EQ(table.AddSold(SaleTo(Customer("Kept", "Ann", "2 B St", "", "111")), 0, "1/1/1996", 1),
              1);
    // A later sale to the same customer in another case: the first seen wins.
    EXPECT_EQ(table.AddSold(SaleTo(Customer("KEPT", "ann", "2 b st", "", "222")), 1, "2/1/1996", 1),
              1);
    EXPECT_EQ(table.AddSold(SaleTo(Customer("Also", "Bo")), 1, "3/1/1996", 1), 1);
    EXPECT_EQ(table.AddCustomer(Customer("Walkin", "Wu", "5 C St")),
              CInventoryData::kCustomerAdded);
    // Old, Kept, Also and Walkin; the second spelling of Kept did not add a fifth.
    ASSERT_EQ(table.GetCustomers().size(), 4u);

    // The sale of 12/31/1995 goes and the one dated 1/1/1996 stays, so the cutoff date itself is
    // kept.
    ASSERT_TRUE(table.PurgeActivities("01/01/1996"));
    ASSERT_EQ(table.RebuildCustomers(), 0);
    // Sorted by last name, although Kept is sold under the first item and Also under the second.
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Also Bo", "Kept Ann"));
    EXPECT_EQ(FieldText(table.GetCustomers()[1].phone), "111");
    EXPECT_FALSE(Exists("Customer.DDG"));  // the rebuild writes nothing
}

// Matching here is stricter than when adding: last name, first name, street and city must agree
// letter for letter, while the phone is ignored. The result gathers sales from all items into one
// list, latest date first.
TEST_F(InventoryCustomersTest, PurchasesMatchExactlyAndComeLatestFirst) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddItem(Item("Nut")), 0);
    CustomerRecord ann = Customer("Smith", "Ann", "1 Elm", "Town", "555");
    EXPECT_EQ(table.AddSold(SaleTo(ann, 1), 0, "1/5/1997", 0), 1);
    EXPECT_EQ(table.AddSold(SaleTo(Customer("Smith", "Ann", "1 Elm", "Town", "other phone")), 1,
                            "3/1/1997", 0),
              1);
    EXPECT_EQ(table.AddSold(SaleTo(ann, 3), 1, "2/1/1997", 0), 1);
    // Each differs from Ann in one letter's case, or in the city.
    for (const CustomerRecord& other : {Customer("smith", "Ann", "1 Elm", "Town", "555"),
                                        Customer("Smith", "ann", "1 Elm", "Town", "555"),
                                        Customer("Smith", "Ann", "1 ELM", "Town", "555"),
                                        Customer("Smith", "Ann", "1 Elm", "town", "555"),
                                        Customer("Smith", "Ann", "1 Elm", "City", "555")})
        EXPECT_EQ(table.AddSold(SaleTo(other), 0, "1/6/1997", 0), 1);
    // Dated later than every sale, so it would head the list if anything but sales were taken.
    EXPECT_EQ(table.AddReceived(Received(5), 0, "4/1/1997", 0), 1);

    std::vector<ActivityRecord> bought = table.CustomerPurchases(ann);
    EXPECT_THAT(Dates(bought), ElementsAre("3/1/1997", "2/1/1997", "1/5/1997"));
    // Item indexes survive the merge: the sale of 2/1/1997 was made under row 1 with quantity 3.
    EXPECT_EQ(bought[1].itemIndex, 1);
    EXPECT_EQ(bought[1].sold.quantity, 3);
    EXPECT_THAT(table.CustomerPurchases(Customer("Nobody")), IsEmpty());
}

// Equal dates leave the order to the sequence of recording, and the last one recorded comes first:
// quantities 1, 2, 3 return as 3, 2, 1.
TEST_F(InventoryCustomersTest, PurchasesOnTheSameDateComeInReverse) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    CustomerRecord ann = Customer("Smith", "Ann");
    for (double q : {1, 2, 3})
        EXPECT_EQ(table.AddSold(SaleTo(ann, q), 0, "1/5/1997", 0), 1);
    std::vector<double> quantities;
    for (const ActivityRecord& a : table.CustomerPurchases(ann))
        quantities.push_back(a.sold.quantity);
    EXPECT_THAT(quantities, ElementsAre(3, 2, 1));
}

// Customer.DDG is not written beforehand, so LoadInventory has to build the table from the sales.
// "zed al" repeats "Zed Al" in another case, and the first spelling stays.
TEST_F(InventoryCustomersTest, LoadRebuildsFromTheSalesWhenTheFileIsMissing) {
    Write("Items.DDG", Bytes().Record_(Item("Bolt", "1", 10)));
    Bytes stream;
    stream.Byte(kGroupStart);
    SoldEntry(stream, "1/1/1997", 4, 2.5, 1, "Zed", "Al");
    SoldEntry(stream, "1/2/1997", 4, 2.5, 1, "Able", "Bo");
    SoldEntry(stream, "1/3/1997", 4, 2.5, 1, "zed", "al");
    stream.Byte(kGroupEnd).Byte(kStreamEnd);
    Write("Activity.DDG", stream);

    CInventoryData table(dir_);
    ASSERT_EQ(table.LoadInventory(), 1);
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Able Bo", "Zed Al"));
    // The file is still missing, so a direct load reports 0. The rebuilt customers must survive
    // that call, because the write below saves them.
    EXPECT_EQ(table.LoadCustomers(), 0);
    ASSERT_EQ(table.WriteInventory(), 1);
    EXPECT_EQ(Read("Customer.DDG"),
              CustomerBytes({table.GetCustomers()[0], table.GetCustomers()[1]}));
}

TEST_F(InventoryCustomersTest, LoadKeepsTheFileAsItStands) {
    // File order is kept (no sort at load); a partial last record is not
    // read; bytes after a terminator survive a load and a write.
    CustomerRecord zed = Customer("Zed");
    // The street is empty, so this byte lies behind its terminator: FieldText does not show it,
    // and only the byte comparison at the end can tell whether it was kept.
    zed.street[30] = 'x';
    CustomerRecord able = Customer("Able");
    Write("Items.DDG", "");
    // The 134 extra bytes are less than a whole record. They yield no third customer and are gone
    // from the file after the write.
    Write("Customer.DDG", CustomerBytes({zed, able}) + std::string(134, 'p'));
    CInventoryData table(dir_);
    ASSERT_EQ(table.LoadInventory(), 1);
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Zed ", "Able "));
    ASSERT_EQ(table.WriteInventory(), 1);
    EXPECT_EQ(Read("Customer.DDG"), CustomerBytes({zed, able}));
}

// LoadInventory returns 0 without an items file, yet it must still read the customers; otherwise
// the write that follows would replace the file with an empty table.
TEST_F(InventoryCustomersTest, CustomersAreReadWhenTheItemsFileIsMissing) {
    std::string onFile = CustomerBytes({Customer("Smith", "Ann"), Customer("Doe", "Jo")});
    Write("Customer.DDG", onFile);
    CInventoryData table(dir_);
    EXPECT_EQ(table.LoadInventory(), 0);
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Smith Ann", "Doe Jo"));
    // The next write keeps them.
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    ASSERT_EQ(table.WriteInventory(), 1);
    EXPECT_EQ(Read("Customer.DDG"), onFile);
}

// The old contents are plain markers, not valid records; nothing loads them, they only show
// whether a file was replaced. A failure on the customer file must leave the items and activity
// files alone as well.
TEST_F(InventoryCustomersTest, WriteIsAllOrNothingWithTheCustomerFile) {
    Write("Items.DDG", "old items");
    Write("Activity.DDG", "old activity");
    Write("Customer.DDG", "old customers");
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddCustomer(Customer("Smith")), CInventoryData::kCustomerAdded);
    // A named local, so it stays in force to the end of the test and makes the later
    // WriteCustomers call fail too.
    FailingTemporary full("Customer.DDG");
    SaveResult result;
    EXPECT_EQ(table.WriteInventory(&result), 0);
    EXPECT_EQ(result.state, SaveResult::State::kFailed);
    EXPECT_EQ(result.file, "Customer.DDG");
    EXPECT_EQ(result.Reason(), "Input/output error");
    EXPECT_EQ(Read("Items.DDG"), "old items");
    EXPECT_EQ(Read("Activity.DDG"), "old activity");
    EXPECT_EQ(Read("Customer.DDG"), "old customers");
    EXPECT_EQ(table.WriteCustomers(), 0);
    EXPECT_EQ(Read("Customer.DDG"), "old customers");
}

// Unlike a first load, which keeps file order, a reload sorts again by the key chosen with
// SortCustomers: Zed, Baker in the file becomes Baker, Zed in the table.
TEST_F(InventoryCustomersTest, AnOutsideChangeToTheCustomerFileIsReloadedAndSorted) {
    Write("Items.DDG", "");
    Write("Customer.DDG", CustomerBytes({Customer("Able")}));
    // Setting the file times by hand keeps the outcome independent of how quickly the two writes
    // follow each other.
    SetTime("Customer.DDG", 1000, 0);
    CInventoryData table(dir_);
    EXPECT_EQ(table.LoadInventory(), 1);
    table.SortCustomers(kCustomerByLastName);
    EXPECT_EQ(table.HasFileChanged(), 0);

    Write("Customer.DDG", CustomerBytes({Customer("Zed"), Customer("Baker")}));
    SetTime("Customer.DDG", 1000, 1);
    table.ReloadIfChanged();
    EXPECT_THAT(Names(table.GetCustomers()), ElementsAre("Baker ", "Zed "));
    EXPECT_EQ(table.HasFileChanged(), 0);

    std::filesystem::remove(Path("Customer.DDG"));
    // A removed file counts as a change, but is reported once: the first call takes note of the
    // new state, so the second finds nothing different.
    EXPECT_EQ(table.HasFileChanged(), 1);
    EXPECT_EQ(table.HasFileChanged(), 0);
}

// A field filled to its last byte would let a reader run on into the next one. AddCustomer stores
// it with a terminator in place of the last 'S', which leaves "SS".
TEST_F(InventoryCustomersTest, FieldsFromOutsideAreCutToFit) {
    CInventoryData table(dir_);
    CustomerRecord c = Customer("Smith");
    std::memset(c.state, 'S', sizeof c.state);  // no terminator
    EXPECT_EQ(table.AddCustomer(c), CInventoryData::kCustomerAdded);
    EXPECT_EQ(FieldText(table.GetCustomers()[0].state), "SS");
    EXPECT_EQ(table.GetCustomers()[0].state[2], '\0');
}

}  // namespace
}  // namespace tavrin::testing
