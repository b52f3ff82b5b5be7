#pragma once
// The stickers of the sticker panel: five categories of private-use emoji codes, in the order of
// their cells on the panel's sheets (row by row, left to right), each with the Unicode emoji it
// stands for as UTF-8 (null where Unicode has none and the bundle draws a picture of its own).
// Plain data: the application and the bundle generator both read it.
#include <cstdint>
#include <span>

namespace sticker_codes {

struct Sticker {
    std::uint32_t code;
    const char* unicode; // UTF-8; null: no Unicode equivalent
};

struct Category {
    const char* titleKey; // string table key of the category's title
    std::span<const Sticker> stickers;
};

inline constexpr Sticker kPeople[] = {
    { 0xE415, "\xf0\x9f\x98\x84" }, // U+1F604
    { 0xE056, "\xf0\x9f\x98\x8a" }, // U+1F60A
    { 0xE057, "\xf0\x9f\x98\x83" }, // U+1F603
    { 0xE414, "\xe2\x98\xba" }, // U+263A
    { 0xE405, "\xf0\x9f\x98\x89" }, // U+1F609
    { 0xE106, "\xf0\x9f\x98\x8d" }, // U+1F60D
    { 0xE418, "\xf0\x9f\x98\x98" }, // U+1F618
    { 0xE417, "\xf0\x9f\x98\x9a" }, // U+1F61A
    { 0xE40D, "\xf0\x9f\x98\xb3" }, // U+1F633
    { 0xE40A, "\xf0\x9f\x98\x8c" }, // U+1F60C
    { 0xE404, "\xf0\x9f\x98\x81" }, // U+1F601
    { 0xE105, "\xf0\x9f\x98\x9c" }, // U+1F61C
    { 0xE409, "\xf0\x9f\x98\x9d" }, // U+1F61D
    { 0xE40E, "\xf0\x9f\x98\x92" }, // U+1F612
    { 0xE402, "\xf0\x9f\x98\x8f" }, // U+1F60F
    { 0xE108, "\xf0\x9f\x98\x93" }, // U+1F613
    { 0xE403, "\xf0\x9f\x98\x94" }, // U+1F614
    { 0xE058, "\xf0\x9f\x98\x9e" }, // U+1F61E
    { 0xE407, "\xf0\x9f\x98\x96" }, // U+1F616
    { 0xE401, "\xf0\x9f\x98\xa5" }, // U+1F625
    { 0xE40F, "\xf0\x9f\x98\xb0" }, // U+1F630
    { 0xE40B, "\xf0\x9f\x98\xa8" }, // U+1F628
    { 0xE406, "\xf0\x9f\x98\xa3" }, // U+1F623
    { 0xE413, "\xf0\x9f\x98\xa2" }, // U+1F622
    { 0xE411, "\xf0\x9f\x98\xad" }, // U+1F62D
    { 0xE412, "\xf0\x9f\x98\x82" }, // U+1F602
    { 0xE410, "\xf0\x9f\x98\xb2" }, // U+1F632
    { 0xE107, "\xf0\x9f\x98\xb1" }, // U+1F631
    { 0xE059, "\xf0\x9f\x98\xa0" }, // U+1F620
    { 0xE416, "\xf0\x9f\x98\xa1" }, // U+1F621
    { 0xE408, "\xf0\x9f\x98\xaa" }, // U+1F62A
    { 0xE40C, "\xf0\x9f\x98\xb7" }, // U+1F637
    { 0xE11A, "\xf0\x9f\x91\xbf" }, // U+1F47F
    { 0xE10C, "\xf0\x9f\x91\xbd" }, // U+1F47D
    { 0xE32C, "\xf0\x9f\x92\x9b" }, // U+1F49B
    { 0xE32A, "\xf0\x9f\x92\x99" }, // U+1F499
    { 0xE32D, "\xf0\x9f\x92\x9c" }, // U+1F49C
    { 0xE328, "\xf0\x9f\x92\x97" }, // U+1F497
    { 0xE32B, "\xf0\x9f\x92\x9a" }, // U+1F49A
    { 0xE022, "\xe2\x9d\xa4" }, // U+2764
    { 0xE023, "\xf0\x9f\x92\x94" }, // U+1F494
    { 0xE327, "\xf0\x9f\x92\x93" }, // U+1F493
    { 0xE329, "\xf0\x9f\x92\x98" }, // U+1F498
    { 0xE32E, "\xe2\x9c\xa8" }, // U+2728
    { 0xE335, "\xf0\x9f\x8c\x9f" }, // U+1F31F
    { 0xE334, "\xf0\x9f\x92\xa2" }, // U+1F4A2
    { 0xE021, "\xe2\x9d\x97" }, // U+2757
    { 0xE336, "\xe2\x9d\x94" }, // U+2754
    { 0xE13C, "\xf0\x9f\x92\xa4" }, // U+1F4A4
    { 0xE330, "\xf0\x9f\x92\xa8" }, // U+1F4A8
    { 0xE331, "\xf0\x9f\x92\xa6" }, // U+1F4A6
    { 0xE326, "\xf0\x9f\x8e\xb6" }, // U+1F3B6
    { 0xE03E, "\xf0\x9f\x8e\xb5" }, // U+1F3B5
    { 0xE11D, "\xf0\x9f\x94\xa5" }, // U+1F525
    { 0xE05A, "\xf0\x9f\x92\xa9" }, // U+1F4A9
    { 0xE00E, "\xf0\x9f\x91\x8d" }, // U+1F44D
    { 0xE421, "\xf0\x9f\x91\x8e" }, // U+1F44E
    { 0xE420, "\xf0\x9f\x91\x8c" }, // U+1F44C
    { 0xE00D, "\xf0\x9f\x91\x8a" }, // U+1F44A
    { 0xE010, "\xe2\x9c\x8a" }, // U+270A
    { 0xE011, "\xe2\x9c\x8c" }, // U+270C
    { 0xE41E, "\xf0\x9f\x91\x8b" }, // U+1F44B
    { 0xE012, "\xe2\x9c\x8b" }, // U+270B
    { 0xE422, "\xf0\x9f\x91\x90" }, // U+1F450
    { 0xE22E, "\xf0\x9f\x91\x86" }, // U+1F446
    { 0xE22F, "\xf0\x9f\x91\x87" }, // U+1F447
    { 0xE231, "\xf0\x9f\x91\x89" }, // U+1F449
    { 0xE230, "\xf0\x9f\x91\x88" }, // U+1F448
    { 0xE427, "\xf0\x9f\x99\x8c" }, // U+1F64C
    { 0xE41D, "\xf0\x9f\x99\x8f" }, // U+1F64F
    { 0xE00F, "\xe2\x98\x9d" }, // U+261D
    { 0xE41F, "\xf0\x9f\x91\x8f" }, // U+1F44F
    { 0xE14C, "\xf0\x9f\x92\xaa" }, // U+1F4AA
    { 0xE201, "\xf0\x9f\x9a\xb6" }, // U+1F6B6
    { 0xE115, "\xf0\x9f\x8f\x83" }, // U+1F3C3
    { 0xE428, "\xf0\x9f\x91\xab" }, // U+1F46B
    { 0xE51F, "\xf0\x9f\x92\x83" }, // U+1F483
    { 0xE429, "\xf0\x9f\x91\xaf" }, // U+1F46F
    { 0xE424, "\xf0\x9f\x99\x86" }, // U+1F646
    { 0xE423, "\xf0\x9f\x99\x85" }, // U+1F645
    { 0xE253, "\xf0\x9f\x92\x81" }, // U+1F481
    { 0xE426, "\xf0\x9f\x99\x87" }, // U+1F647
    { 0xE111, "\xf0\x9f\x92\x8f" }, // U+1F48F
    { 0xE425, "\xf0\x9f\x92\x91" }, // U+1F491
    { 0xE31E, "\xf0\x9f\x92\x86" }, // U+1F486
    { 0xE31F, "\xf0\x9f\x92\x87" }, // U+1F487
    { 0xE31D, "\xf0\x9f\x92\x85" }, // U+1F485
    { 0xE001, "\xf0\x9f\x91\xa6" }, // U+1F466
    { 0xE002, "\xf0\x9f\x91\xa7" }, // U+1F467
    { 0xE005, "\xf0\x9f\x91\xa9" }, // U+1F469
    { 0xE004, "\xf0\x9f\x91\xa8" }, // U+1F468
    { 0xE51A, "\xf0\x9f\x91\xb6" }, // U+1F476
    { 0xE519, "\xf0\x9f\x91\xb5" }, // U+1F475
    { 0xE518, "\xf0\x9f\x91\xb4" }, // U+1F474
    { 0xE515, "\xf0\x9f\x91\xb1" }, // U+1F471
    { 0xE516, "\xf0\x9f\x91\xb2" }, // U+1F472
    { 0xE517, "\xf0\x9f\x91\xb3" }, // U+1F473
    { 0xE51B, "\xf0\x9f\x91\xb7" }, // U+1F477
    { 0xE152, "\xf0\x9f\x91\xae" }, // U+1F46E
    { 0xE04E, "\xf0\x9f\x91\xbc" }, // U+1F47C
    { 0xE51C, "\xf0\x9f\x91\xb8" }, // U+1F478
    { 0xE51E, "\xf0\x9f\x92\x82" }, // U+1F482
    { 0xE11C, "\xf0\x9f\x92\x80" }, // U+1F480
    { 0xE536, "\xf0\x9f\x91\xa3" }, // U+1F463
    { 0xE003, "\xf0\x9f\x92\x8b" }, // U+1F48B
    { 0xE41C, "\xf0\x9f\x91\x84" }, // U+1F444
    { 0xE41B, "\xf0\x9f\x91\x82" }, // U+1F442
    { 0xE419, "\xf0\x9f\x91\x80" }, // U+1F440
    { 0xE41A, "\xf0\x9f\x91\x83" }, // U+1F443
};

inline constexpr Sticker kNature[] = {
    { 0xE04A, "\xe2\x98\x80" }, // U+2600
    { 0xE04B, "\xe2\x98\x94" }, // U+2614
    { 0xE049, "\xe2\x98\x81" }, // U+2601
    { 0xE048, "\xe2\x9b\x84" }, // U+26C4
    { 0xE04C, "\xf0\x9f\x8c\x99" }, // U+1F319
    { 0xE13D, "\xe2\x9a\xa1" }, // U+26A1
    { 0xE443, "\xf0\x9f\x8c\x80" }, // U+1F300
    { 0xE43E, "\xf0\x9f\x8c\x8a" }, // U+1F30A
    { 0xE04F, "\xf0\x9f\x90\xb1" }, // U+1F431
    { 0xE052, "\xf0\x9f\x90\xb6" }, // U+1F436
    { 0xE053, "\xf0\x9f\x90\xad" }, // U+1F42D
    { 0xE524, "\xf0\x9f\x90\xb9" }, // U+1F439
    { 0xE52C, "\xf0\x9f\x90\xb0" }, // U+1F430
    { 0xE52A, "\xf0\x9f\x90\xba" }, // U+1F43A
    { 0xE531, "\xf0\x9f\x90\xb8" }, // U+1F438
    { 0xE050, "\xf0\x9f\x90\xaf" }, // U+1F42F
    { 0xE527, "\xf0\x9f\x90\xa8" }, // U+1F428
    { 0xE051, "\xf0\x9f\x90\xbb" }, // U+1F43B
    { 0xE10B, "\xf0\x9f\x90\xb7" }, // U+1F437
    { 0xE52B, "\xf0\x9f\x90\xae" }, // U+1F42E
    { 0xE52F, "\xf0\x9f\x90\x97" }, // U+1F417
    { 0xE528, "\xf0\x9f\x90\x92" }, // U+1F412
    { 0xE01A, "\xf0\x9f\x90\xb4" }, // U+1F434
    { 0xE134, "\xf0\x9f\x90\x8e" }, // U+1F40E
    { 0xE530, "\xf0\x9f\x90\xab" }, // U+1F42B
    { 0xE529, "\xf0\x9f\x90\x91" }, // U+1F411
    { 0xE526, "\xf0\x9f\x90\x98" }, // U+1F418
    { 0xE52D, "\xf0\x9f\x90\x8d" }, // U+1F40D
    { 0xE521, "\xf0\x9f\x90\xa6" }, // U+1F426
    { 0xE523, "\xf0\x9f\x90\xa4" }, // U+1F424
    { 0xE52E, "\xf0\x9f\x90\x94" }, // U+1F414
    { 0xE055, "\xf0\x9f\x90\xa7" }, // U+1F427
    { 0xE525, "\xf0\x9f\x90\x9b" }, // U+1F41B
    { 0xE10A, "\xf0\x9f\x90\x99" }, // U+1F419
    { 0xE109, "\xf0\x9f\x90\xb5" }, // U+1F435
    { 0xE522, "\xf0\x9f\x90\xa0" }, // U+1F420
    { 0xE019, "\xf0\x9f\x90\x9f" }, // U+1F41F
    { 0xE054, "\xf0\x9f\x90\xb3" }, // U+1F433
    { 0xE520, "\xf0\x9f\x90\xac" }, // U+1F42C
    { 0xE306, "\xf0\x9f\x92\x90" }, // U+1F490
    { 0xE030, "\xf0\x9f\x8c\xb8" }, // U+1F338
    { 0xE304, "\xf0\x9f\x8c\xb7" }, // U+1F337
    { 0xE110, "\xf0\x9f\x8d\x80" }, // U+1F340
    { 0xE032, "\xf0\x9f\x8c\xb9" }, // U+1F339
    { 0xE305, "\xf0\x9f\x8c\xbb" }, // U+1F33B
    { 0xE303, "\xf0\x9f\x8c\xba" }, // U+1F33A
    { 0xE118, "\xf0\x9f\x8d\x81" }, // U+1F341
    { 0xE447, "\xf0\x9f\x8d\x83" }, // U+1F343
    { 0xE119, "\xf0\x9f\x8d\x82" }, // U+1F342
    { 0xE307, "\xf0\x9f\x8c\xb4" }, // U+1F334
    { 0xE308, "\xf0\x9f\x8c\xb5" }, // U+1F335
    { 0xE444, "\xf0\x9f\x8c\xbe" }, // U+1F33E
    { 0xE441, "\xf0\x9f\x90\x9a" }, // U+1F41A
};

inline constexpr Sticker kThings[] = {
    { 0xE436, "\xf0\x9f\x8e\x8d" }, // U+1F38D
    { 0xE437, "\xf0\x9f\x92\x9d" }, // U+1F49D
    { 0xE438, "\xf0\x9f\x8e\x8e" }, // U+1F38E
    { 0xE43A, "\xf0\x9f\x8e\x92" }, // U+1F392
    { 0xE439, "\xf0\x9f\x8e\x93" }, // U+1F393
    { 0xE43B, "\xf0\x9f\x8e\x8f" }, // U+1F38F
    { 0xE117, "\xf0\x9f\x8e\x86" }, // U+1F386
    { 0xE440, "\xf0\x9f\x8e\x87" }, // U+1F387
    { 0xE442, "\xf0\x9f\x8e\x90" }, // U+1F390
    { 0xE446, "\xf0\x9f\x8e\x91" }, // U+1F391
    { 0xE445, "\xf0\x9f\x8e\x83" }, // U+1F383
    { 0xE11B, "\xf0\x9f\x91\xbb" }, // U+1F47B
    { 0xE448, "\xf0\x9f\x8e\x85" }, // U+1F385
    { 0xE033, "\xf0\x9f\x8e\x84" }, // U+1F384
    { 0xE112, "\xf0\x9f\x8e\x81" }, // U+1F381
    { 0xE325, "\xf0\x9f\x94\x94" }, // U+1F514
    { 0xE312, "\xf0\x9f\x8e\x89" }, // U+1F389
    { 0xE310, "\xf0\x9f\x8e\x88" }, // U+1F388
    { 0xE126, "\xf0\x9f\x92\xbf" }, // U+1F4BF
    { 0xE127, "\xf0\x9f\x93\x80" }, // U+1F4C0
    { 0xE008, "\xf0\x9f\x93\xb7" }, // U+1F4F7
    { 0xE03D, "\xf0\x9f\x8e\xa5" }, // U+1F3A5
    { 0xE00C, "\xf0\x9f\x92\xbb" }, // U+1F4BB
    { 0xE12A, "\xf0\x9f\x93\xba" }, // U+1F4FA
    { 0xE00A, "\xf0\x9f\x93\xb1" }, // U+1F4F1
    { 0xE00B, "\xf0\x9f\x93\xa0" }, // U+1F4E0
    { 0xE009, "\xe2\x98\x8e" }, // U+260E
    { 0xE316, "\xf0\x9f\x92\xbd" }, // U+1F4BD
    { 0xE129, "\xf0\x9f\x93\xbc" }, // U+1F4FC
    { 0xE141, "\xf0\x9f\x94\x8a" }, // U+1F50A
    { 0xE142, "\xf0\x9f\x93\xa2" }, // U+1F4E2
    { 0xE317, "\xf0\x9f\x93\xa3" }, // U+1F4E3
    { 0xE128, "\xf0\x9f\x93\xbb" }, // U+1F4FB
    { 0xE14B, "\xf0\x9f\x93\xa1" }, // U+1F4E1
    { 0xE211, nullptr }, // drawn by the bundle
    { 0xE114, "\xf0\x9f\x94\x8d" }, // U+1F50D
    { 0xE145, "\xf0\x9f\x94\x93" }, // U+1F513
    { 0xE144, "\xf0\x9f\x94\x92" }, // U+1F512
    { 0xE03F, "\xf0\x9f\x94\x91" }, // U+1F511
    { 0xE313, "\xe2\x9c\x82" }, // U+2702
    { 0xE116, "\xf0\x9f\x94\xa8" }, // U+1F528
    { 0xE10F, "\xf0\x9f\x92\xa1" }, // U+1F4A1
    { 0xE104, "\xf0\x9f\x93\xb2" }, // U+1F4F2
    { 0xE103, "\xf0\x9f\x93\xa9" }, // U+1F4E9
    { 0xE101, "\xf0\x9f\x93\xab" }, // U+1F4EB
    { 0xE102, "\xf0\x9f\x93\xae" }, // U+1F4EE
    { 0xE13F, "\xf0\x9f\x9b\x80" }, // U+1F6C0
    { 0xE140, "\xf0\x9f\x9a\xbd" }, // U+1F6BD
    { 0xE11F, "\xf0\x9f\x92\xba" }, // U+1F4BA
    { 0xE12F, "\xf0\x9f\x92\xb0" }, // U+1F4B0
    { 0xE031, "\xf0\x9f\x94\xb1" }, // U+1F531
    { 0xE30E, "\xf0\x9f\x9a\xac" }, // U+1F6AC
    { 0xE311, "\xf0\x9f\x92\xa3" }, // U+1F4A3
    { 0xE113, "\xf0\x9f\x94\xab" }, // U+1F52B
    { 0xE30F, "\xf0\x9f\x92\x8a" }, // U+1F48A
    { 0xE13B, "\xf0\x9f\x92\x89" }, // U+1F489
    { 0xE42B, "\xf0\x9f\x8f\x88" }, // U+1F3C8
    { 0xE42A, "\xf0\x9f\x8f\x80" }, // U+1F3C0
    { 0xE018, "\xe2\x9a\xbd" }, // U+26BD
    { 0xE016, "\xe2\x9a\xbe" }, // U+26BE
    { 0xE015, "\xf0\x9f\x8e\xbe" }, // U+1F3BE
    { 0xE014, "\xe2\x9b\xb3" }, // U+26F3
    { 0xE42C, "\xf0\x9f\x8e\xb1" }, // U+1F3B1
    { 0xE42D, "\xf0\x9f\x8f\x8a" }, // U+1F3CA
    { 0xE017, "\xf0\x9f\x8f\x84" }, // U+1F3C4
    { 0xE013, "\xf0\x9f\x8e\xbf" }, // U+1F3BF
    { 0xE20E, "\xe2\x99\xa0" }, // U+2660
    { 0xE20C, "\xe2\x99\xa5" }, // U+2665
    { 0xE20F, "\xe2\x99\xa3" }, // U+2663
    { 0xE20D, "\xe2\x99\xa6" }, // U+2666
    { 0xE131, "\xf0\x9f\x8f\x86" }, // U+1F3C6
    { 0xE12B, "\xf0\x9f\x91\xbe" }, // U+1F47E
    { 0xE130, "\xf0\x9f\x8e\xaf" }, // U+1F3AF
    { 0xE12D, "\xf0\x9f\x80\x84" }, // U+1F004
    { 0xE324, "\xf0\x9f\x8e\xac" }, // U+1F3AC
    { 0xE301, "\xf0\x9f\x93\x9d" }, // U+1F4DD
    { 0xE148, "\xf0\x9f\x93\x96" }, // U+1F4D6
    { 0xE502, "\xf0\x9f\x8e\xa8" }, // U+1F3A8
    { 0xE03C, "\xf0\x9f\x8e\xa4" }, // U+1F3A4
    { 0xE30A, "\xf0\x9f\x8e\xa7" }, // U+1F3A7
    { 0xE042, "\xf0\x9f\x8e\xba" }, // U+1F3BA
    { 0xE040, "\xf0\x9f\x8e\xb7" }, // U+1F3B7
    { 0xE041, "\xf0\x9f\x8e\xb8" }, // U+1F3B8
    { 0xE12C, "\xe3\x80\xbd" }, // U+303D
    { 0xE007, "\xf0\x9f\x91\x9f" }, // U+1F45F
    { 0xE31A, "\xf0\x9f\x91\xa1" }, // U+1F461
    { 0xE13E, "\xf0\x9f\x91\xa0" }, // U+1F460
    { 0xE31B, "\xf0\x9f\x91\xa2" }, // U+1F462
    { 0xE006, "\xf0\x9f\x91\x95" }, // U+1F455
    { 0xE302, "\xf0\x9f\x91\x94" }, // U+1F454
    { 0xE319, "\xf0\x9f\x91\x97" }, // U+1F457
    { 0xE321, "\xf0\x9f\x91\x98" }, // U+1F458
    { 0xE322, "\xf0\x9f\x91\x99" }, // U+1F459
    { 0xE314, "\xf0\x9f\x8e\x80" }, // U+1F380
    { 0xE503, "\xf0\x9f\x8e\xa9" }, // U+1F3A9
    { 0xE10E, "\xf0\x9f\x91\x91" }, // U+1F451
    { 0xE318, "\xf0\x9f\x91\x92" }, // U+1F452
    { 0xE43C, "\xf0\x9f\x8c\x82" }, // U+1F302
    { 0xE11E, "\xf0\x9f\x92\xbc" }, // U+1F4BC
    { 0xE323, "\xf0\x9f\x91\x9c" }, // U+1F45C
    { 0xE31C, "\xf0\x9f\x92\x84" }, // U+1F484
    { 0xE034, "\xf0\x9f\x92\x8d" }, // U+1F48D
    { 0xE035, "\xf0\x9f\x92\x8e" }, // U+1F48E
    { 0xE045, "\xe2\x98\x95" }, // U+2615
    { 0xE338, "\xf0\x9f\x8d\xb5" }, // U+1F375
    { 0xE047, "\xf0\x9f\x8d\xba" }, // U+1F37A
    { 0xE30C, "\xf0\x9f\x8d\xbb" }, // U+1F37B
    { 0xE044, "\xf0\x9f\x8d\xb8" }, // U+1F378
    { 0xE30B, "\xf0\x9f\x8d\xb6" }, // U+1F376
    { 0xE043, "\xf0\x9f\x8d\xb4" }, // U+1F374
    { 0xE120, "\xf0\x9f\x8d\x94" }, // U+1F354
    { 0xE33B, "\xf0\x9f\x8d\x9f" }, // U+1F35F
    { 0xE33F, "\xf0\x9f\x8d\x9d" }, // U+1F35D
    { 0xE341, "\xf0\x9f\x8d\x9b" }, // U+1F35B
    { 0xE34C, "\xf0\x9f\x8d\xb1" }, // U+1F371
    { 0xE344, "\xf0\x9f\x8d\xa3" }, // U+1F363
    { 0xE342, "\xf0\x9f\x8d\x99" }, // U+1F359
    { 0xE33D, "\xf0\x9f\x8d\x98" }, // U+1F358
    { 0xE33E, "\xf0\x9f\x8d\x9a" }, // U+1F35A
    { 0xE340, "\xf0\x9f\x8d\x9c" }, // U+1F35C
    { 0xE34D, "\xf0\x9f\x8d\xb2" }, // U+1F372
    { 0xE339, "\xf0\x9f\x8d\x9e" }, // U+1F35E
    { 0xE147, "\xf0\x9f\x8d\xb3" }, // U+1F373
    { 0xE343, "\xf0\x9f\x8d\xa2" }, // U+1F362
    { 0xE33C, "\xf0\x9f\x8d\xa1" }, // U+1F361
    { 0xE33A, "\xf0\x9f\x8d\xa6" }, // U+1F366
    { 0xE43F, "\xf0\x9f\x8d\xa7" }, // U+1F367
    { 0xE34B, "\xf0\x9f\x8e\x82" }, // U+1F382
    { 0xE046, "\xf0\x9f\x8d\xb0" }, // U+1F370
    { 0xE345, "\xf0\x9f\x8d\x8e" }, // U+1F34E
    { 0xE346, "\xf0\x9f\x8d\x8a" }, // U+1F34A
    { 0xE348, "\xf0\x9f\x8d\x89" }, // U+1F349
    { 0xE347, "\xf0\x9f\x8d\x93" }, // U+1F353
    { 0xE34A, "\xf0\x9f\x8d\x86" }, // U+1F346
    { 0xE349, "\xf0\x9f\x8d\x85" }, // U+1F345
};

inline constexpr Sticker kTravel[] = {
    { 0xE036, "\xf0\x9f\x8f\xa0" }, // U+1F3E0
    { 0xE157, "\xf0\x9f\x8f\xab" }, // U+1F3EB
    { 0xE038, "\xf0\x9f\x8f\xa2" }, // U+1F3E2
    { 0xE153, "\xf0\x9f\x8f\xa3" }, // U+1F3E3
    { 0xE155, "\xf0\x9f\x8f\xa5" }, // U+1F3E5
    { 0xE14D, "\xf0\x9f\x8f\xa6" }, // U+1F3E6
    { 0xE156, "\xf0\x9f\x8f\xaa" }, // U+1F3EA
    { 0xE501, "\xf0\x9f\x8f\xa9" }, // U+1F3E9
    { 0xE158, "\xf0\x9f\x8f\xa8" }, // U+1F3E8
    { 0xE43D, "\xf0\x9f\x92\x92" }, // U+1F492
    { 0xE037, "\xe2\x9b\xaa" }, // U+26EA
    { 0xE504, "\xf0\x9f\x8f\xac" }, // U+1F3EC
    { 0xE44A, "\xf0\x9f\x8c\x87" }, // U+1F307
    { 0xE146, "\xf0\x9f\x8c\x86" }, // U+1F306
    { 0xE50A, nullptr }, // drawn by the bundle
    { 0xE505, "\xf0\x9f\x8f\xaf" }, // U+1F3EF
    { 0xE506, "\xf0\x9f\x8f\xb0" }, // U+1F3F0
    { 0xE122, "\xe2\x9b\xba" }, // U+26FA
    { 0xE508, "\xf0\x9f\x8f\xad" }, // U+1F3ED
    { 0xE509, "\xf0\x9f\x97\xbc" }, // U+1F5FC
    { 0xE03B, "\xf0\x9f\x97\xbb" }, // U+1F5FB
    { 0xE04D, "\xf0\x9f\x8c\x84" }, // U+1F304
    { 0xE449, "\xf0\x9f\x8c\x85" }, // U+1F305
    { 0xE44B, "\xf0\x9f\x8c\x83" }, // U+1F303
    { 0xE51D, "\xf0\x9f\x97\xbd" }, // U+1F5FD
    { 0xE44C, "\xf0\x9f\x8c\x88" }, // U+1F308
    { 0xE124, "\xf0\x9f\x8e\xa1" }, // U+1F3A1
    { 0xE121, "\xe2\x9b\xb2" }, // U+26F2
    { 0xE433, "\xf0\x9f\x8e\xa2" }, // U+1F3A2
    { 0xE202, "\xf0\x9f\x9a\xa2" }, // U+1F6A2
    { 0xE135, "\xf0\x9f\x9a\xa4" }, // U+1F6A4
    { 0xE01C, "\xe2\x9b\xb5" }, // U+26F5
    { 0xE01D, "\xe2\x9c\x88" }, // U+2708
    { 0xE10D, "\xf0\x9f\x9a\x80" }, // U+1F680
    { 0xE136, "\xf0\x9f\x9a\xb2" }, // U+1F6B2
    { 0xE42E, "\xf0\x9f\x9a\x99" }, // U+1F699
    { 0xE01B, "\xf0\x9f\x9a\x97" }, // U+1F697
    { 0xE15A, "\xf0\x9f\x9a\x95" }, // U+1F695
    { 0xE159, "\xf0\x9f\x9a\x8c" }, // U+1F68C
    { 0xE432, "\xf0\x9f\x9a\x93" }, // U+1F693
    { 0xE430, "\xf0\x9f\x9a\x92" }, // U+1F692
    { 0xE431, "\xf0\x9f\x9a\x91" }, // U+1F691
    { 0xE42F, "\xf0\x9f\x9a\x9a" }, // U+1F69A
    { 0xE01E, "\xf0\x9f\x9a\x83" }, // U+1F683
    { 0xE039, "\xf0\x9f\x9a\x89" }, // U+1F689
    { 0xE435, "\xf0\x9f\x9a\x84" }, // U+1F684
    { 0xE01F, "\xf0\x9f\x9a\x85" }, // U+1F685
    { 0xE125, "\xf0\x9f\x8e\xab" }, // U+1F3AB
    { 0xE03A, "\xe2\x9b\xbd" }, // U+26FD
    { 0xE14E, "\xf0\x9f\x9a\xa5" }, // U+1F6A5
    { 0xE252, "\xe2\x9a\xa0" }, // U+26A0
    { 0xE137, "\xf0\x9f\x9a\xa7" }, // U+1F6A7
    { 0xE209, "\xf0\x9f\x94\xb0" }, // U+1F530
    { 0xE154, "\xf0\x9f\x8f\xa7" }, // U+1F3E7
    { 0xE133, "\xf0\x9f\x8e\xb0" }, // U+1F3B0
    { 0xE150, "\xf0\x9f\x9a\x8f" }, // U+1F68F
    { 0xE320, "\xf0\x9f\x92\x88" }, // U+1F488
    { 0xE123, "\xe2\x99\xa8" }, // U+2668
    { 0xE132, "\xf0\x9f\x8f\x81" }, // U+1F3C1
    { 0xE143, "\xf0\x9f\x8e\x8c" }, // U+1F38C
    { 0xE50B, "\xf0\x9f\x87\xaf\xf0\x9f\x87\xb5" }, // U+1F1EF U+1F1F5
    { 0xE514, "\xf0\x9f\x87\xb0\xf0\x9f\x87\xb7" }, // U+1F1F0 U+1F1F7
    { 0xE513, "\xf0\x9f\x87\xa8\xf0\x9f\x87\xb3" }, // U+1F1E8 U+1F1F3
    { 0xE50C, "\xf0\x9f\x87\xba\xf0\x9f\x87\xb8" }, // U+1F1FA U+1F1F8
    { 0xE50D, "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7" }, // U+1F1EB U+1F1F7
    { 0xE511, "\xf0\x9f\x87\xaa\xf0\x9f\x87\xb8" }, // U+1F1EA U+1F1F8
    { 0xE50F, "\xf0\x9f\x87\xae\xf0\x9f\x87\xb9" }, // U+1F1EE U+1F1F9
    { 0xE512, "\xf0\x9f\x87\xb7\xf0\x9f\x87\xba" }, // U+1F1F7 U+1F1FA
    { 0xE510, "\xf0\x9f\x87\xac\xf0\x9f\x87\xa7" }, // U+1F1EC U+1F1E7
    { 0xE50E, "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa" }, // U+1F1E9 U+1F1EA
};

inline constexpr Sticker kSigns[] = {
    { 0xE21C, "\x31\xef\xb8\x8f\xe2\x83\xa3" }, // U+0031 U+20E3
    { 0xE21D, "\x32\xef\xb8\x8f\xe2\x83\xa3" }, // U+0032 U+20E3
    { 0xE21E, "\x33\xef\xb8\x8f\xe2\x83\xa3" }, // U+0033 U+20E3
    { 0xE21F, "\x34\xef\xb8\x8f\xe2\x83\xa3" }, // U+0034 U+20E3
    { 0xE220, "\x35\xef\xb8\x8f\xe2\x83\xa3" }, // U+0035 U+20E3
    { 0xE221, "\x36\xef\xb8\x8f\xe2\x83\xa3" }, // U+0036 U+20E3
    { 0xE222, "\x37\xef\xb8\x8f\xe2\x83\xa3" }, // U+0037 U+20E3
    { 0xE223, "\x38\xef\xb8\x8f\xe2\x83\xa3" }, // U+0038 U+20E3
    { 0xE224, "\x39\xef\xb8\x8f\xe2\x83\xa3" }, // U+0039 U+20E3
    { 0xE225, "\x30\xef\xb8\x8f\xe2\x83\xa3" }, // U+0030 U+20E3
    { 0xE210, "\x23\xef\xb8\x8f\xe2\x83\xa3" }, // U+0023 U+20E3
    { 0xE232, "\xe2\xac\x86" }, // U+2B06
    { 0xE233, "\xe2\xac\x87" }, // U+2B07
    { 0xE235, "\xe2\xac\x85" }, // U+2B05
    { 0xE234, "\xe2\x9e\xa1" }, // U+27A1
    { 0xE236, "\xe2\x86\x97" }, // U+2197
    { 0xE237, "\xe2\x86\x96" }, // U+2196
    { 0xE238, "\xe2\x86\x98" }, // U+2198
    { 0xE239, "\xe2\x86\x99" }, // U+2199
    { 0xE23B, "\xe2\x97\x80" }, // U+25C0
    { 0xE23A, "\xe2\x96\xb6" }, // U+25B6
    { 0xE23D, "\xe2\x8f\xaa" }, // U+23EA
    { 0xE23C, "\xe2\x8f\xa9" }, // U+23E9
    { 0xE24D, "\xf0\x9f\x86\x97" }, // U+1F197
    { 0xE212, "\xf0\x9f\x86\x95" }, // U+1F195
    { 0xE24C, "\xf0\x9f\x94\x9d" }, // U+1F51D
    { 0xE213, "\xf0\x9f\x86\x99" }, // U+1F199
    { 0xE214, "\xf0\x9f\x86\x92" }, // U+1F192
    { 0xE507, "\xf0\x9f\x8e\xa6" }, // U+1F3A6
    { 0xE203, "\xf0\x9f\x88\x81" }, // U+1F201
    { 0xE20B, "\xf0\x9f\x93\xb6" }, // U+1F4F6
    { 0xE22A, "\xf0\x9f\x88\xb5" }, // U+1F235
    { 0xE22B, "\xf0\x9f\x88\xb3" }, // U+1F233
    { 0xE226, "\xf0\x9f\x89\x90" }, // U+1F250
    { 0xE227, "\xf0\x9f\x88\xb9" }, // U+1F239
    { 0xE22C, "\xf0\x9f\x88\xaf" }, // U+1F22F
    { 0xE22D, "\xf0\x9f\x88\xba" }, // U+1F23A
    { 0xE215, "\xf0\x9f\x88\xb6" }, // U+1F236
    { 0xE216, "\xf0\x9f\x88\x9a" }, // U+1F21A
    { 0xE217, "\xf0\x9f\x88\xb7" }, // U+1F237
    { 0xE218, "\xf0\x9f\x88\xb8" }, // U+1F238
    { 0xE228, "\xf0\x9f\x88\x82" }, // U+1F202
    { 0xE151, "\xf0\x9f\x9a\xbb" }, // U+1F6BB
    { 0xE138, "\xf0\x9f\x9a\xb9" }, // U+1F6B9
    { 0xE139, "\xf0\x9f\x9a\xba" }, // U+1F6BA
    { 0xE13A, "\xf0\x9f\x9a\xbc" }, // U+1F6BC
    { 0xE208, "\xf0\x9f\x9a\xad" }, // U+1F6AD
    { 0xE14F, "\xf0\x9f\x85\xbf" }, // U+1F17F
    { 0xE20A, "\xe2\x99\xbf" }, // U+267F
    { 0xE434, "\xf0\x9f\x9a\x87" }, // U+1F687
    { 0xE309, "\xf0\x9f\x9a\xbe" }, // U+1F6BE
    { 0xE315, "\xe3\x8a\x99" }, // U+3299
    { 0xE30D, "\xe3\x8a\x97" }, // U+3297
    { 0xE207, "\xf0\x9f\x94\x9e" }, // U+1F51E
    { 0xE229, "\xf0\x9f\x86\x94" }, // U+1F194
    { 0xE206, "\xe2\x9c\xb3" }, // U+2733
    { 0xE205, "\xe2\x9c\xb4" }, // U+2734
    { 0xE204, "\xf0\x9f\x92\x9f" }, // U+1F49F
    { 0xE12E, "\xf0\x9f\x86\x9a" }, // U+1F19A
    { 0xE250, "\xf0\x9f\x93\xb3" }, // U+1F4F3
    { 0xE251, "\xf0\x9f\x93\xb4" }, // U+1F4F4
    { 0xE14A, "\xf0\x9f\x92\xb9" }, // U+1F4B9
    { 0xE149, "\xf0\x9f\x92\xb1" }, // U+1F4B1
    { 0xE23F, "\xe2\x99\x88" }, // U+2648
    { 0xE240, "\xe2\x99\x89" }, // U+2649
    { 0xE241, "\xe2\x99\x8a" }, // U+264A
    { 0xE242, "\xe2\x99\x8b" }, // U+264B
    { 0xE243, "\xe2\x99\x8c" }, // U+264C
    { 0xE244, "\xe2\x99\x8d" }, // U+264D
    { 0xE245, "\xe2\x99\x8e" }, // U+264E
    { 0xE246, "\xe2\x99\x8f" }, // U+264F
    { 0xE247, "\xe2\x99\x90" }, // U+2650
    { 0xE248, "\xe2\x99\x91" }, // U+2651
    { 0xE249, "\xe2\x99\x92" }, // U+2652
    { 0xE24A, "\xe2\x99\x93" }, // U+2653
    { 0xE24B, "\xe2\x9b\x8e" }, // U+26CE
    { 0xE23E, "\xf0\x9f\x94\xaf" }, // U+1F52F
    { 0xE532, "\xf0\x9f\x85\xb0" }, // U+1F170
    { 0xE533, "\xf0\x9f\x85\xb1" }, // U+1F171
    { 0xE534, "\xf0\x9f\x86\x8e" }, // U+1F18E
    { 0xE535, "\xf0\x9f\x85\xbe" }, // U+1F17E
    { 0xE21A, "\xf0\x9f\x94\xb2" }, // U+1F532
    { 0xE219, "\xf0\x9f\x94\xb4" }, // U+1F534
    { 0xE21B, "\xf0\x9f\x94\xb3" }, // U+1F533
    { 0xE02F, "\xf0\x9f\x95\x9b" }, // U+1F55B
    { 0xE024, "\xf0\x9f\x95\x90" }, // U+1F550
    { 0xE025, "\xf0\x9f\x95\x91" }, // U+1F551
    { 0xE026, "\xf0\x9f\x95\x92" }, // U+1F552
    { 0xE027, "\xf0\x9f\x95\x93" }, // U+1F553
    { 0xE028, "\xf0\x9f\x95\x94" }, // U+1F554
    { 0xE029, "\xf0\x9f\x95\x95" }, // U+1F555
    { 0xE02A, "\xf0\x9f\x95\x96" }, // U+1F556
    { 0xE02B, "\xf0\x9f\x95\x97" }, // U+1F557
    { 0xE02C, "\xf0\x9f\x95\x98" }, // U+1F558
    { 0xE02D, "\xf0\x9f\x95\x99" }, // U+1F559
    { 0xE02E, "\xf0\x9f\x95\x9a" }, // U+1F55A
    { 0xE332, "\xe2\xad\x95" }, // U+2B55
    { 0xE333, "\xe2\x9d\x8c" }, // U+274C
    { 0xE24E, "\xc2\xa9" }, // U+00A9
    { 0xE24F, "\xc2\xae" }, // U+00AE
    { 0xE537, "\xe2\x84\xa2" }, // U+2122
    { 0xE538, nullptr }, // drawn by the bundle
};

inline constexpr Category kCategories[] = {
    { "People", kPeople },
    { "Nature", kNature },
    { "Things", kThings },
    { "Travel", kTravel },
    { "Signs", kSigns },
};

inline constexpr int kCategoryCount = 5;
inline constexpr int kStickerCount = 469;

} // namespace sticker_codes
