// Code lists of the cadastre as published in its exchange files (public data):
// each entry is the block header of format 6.0 followed by its data lines.
#include "codelists.h"

namespace velan::vfkgen {

// Returns the code-list blocks as one shared, read-only list, in the order written below: the
// first call builds it and every later call returns that same object. Each entry pairs a block
// name with the text of that block. The text begins with its "&B" header line, which names the
// columns and their types, and continues with one "&D" line per entry, separated by newline
// characters. No newline follows the last line. A block may have no data lines: "TYPUCA" holds
// only its header.
const std::vector<CodeListBlock>& codeListBlocks() {
  // A function-local static is built once, on the first call. C++ makes that first build
  // thread-safe, and the list lasts until the program ends. Each text is a raw string with the
  // delimiter VFK, so the double quotes, semicolons, backslash-free dates and any characters
  // inside are kept exactly as written, with no escaping. Within a block the data lines are not
  // sorted by code. An empty field appears either as nothing between semicolons or as an empty
  // quoted string, and these are kept as they stand.
  static const std::vector<CodeListBlock> blocks = {
      {"ZPOCHN", R"VFK(&BZPOCHN;KOD N4;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D;POZEMEK T1;BUDOVA T1;JEDNOTKA T1;NEMOCHR N3;PRAVO_STAVBY T1
&DZPOCHN;38;"národní park";"03.01.2019 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;1;"menší chráněné území";"01.01.1993 00:00:00";"";"a";"a";"a";1;"a"
&DZPOCHN;5;"značka geodetického bodu a její chráněné území";"01.01.1993 00:00:00";"31.12.1999 00:00:00";"a";"n";"n";400;"a"
&DZPOCHN;13;"přírodní rezervace nebo přírodní památka";"15.10.1998 00:00:00";"";"a";"a";"a";1;"a"
&DZPOCHN;21;"přír. léč. zdroj nebo zdroj přír. miner. vody";"15.10.1998 00:00:00";"";"a";"a";"a";10;"a"
&DZPOCHN;3;"vnitř.lázeň.území, ložis.slatin a rašeliny, ochr.pásmo 1.st.";"01.01.1993 00:00:00";"";"a";"a";"a";10;"a"
&DZPOCHN;31;"ochranné pásmo vodního díla 2.stupně";"22.04.2002 00:00:00";"13.02.2006 00:00:00";"a";"a";"a";;"a"
&DZPOCHN;18;"nemovitá kulturní památka";"15.10.1998 00:00:00";"";"a";"a";"a";100;"a"
&DZPOCHN;33;"ochranné pásmo vodního zdroje 2.stupně";"22.04.2002 00:00:00";"";"a";"a";"a";;"a"
&DZPOCHN;7;"národní park - II.zóna";"01.01.1993 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;14;"ochr. pásmo jiného zvlášť chrán. území nebo pam.stromu";"15.10.1998 00:00:00";"";"a";"a";"a";1;"a"
&DZPOCHN;26;"pozemek určený k plnění funkcí lesa";"15.10.1998 00:00:00";"";"a";"n";"n";20;"a"
&DZPOCHN;34;"evropsky významná lokalita";"01.03.2007 00:00:00";"";"a";"a";"a";1;"a"
&DZPOCHN;9;"ochranné pásmo národního parku";"01.01.1993 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;39;"chráněná krajinná oblast";"14.02.2020 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;8;"národní park - III.zóna";"01.01.1993 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;32;"ochranné pásmo vodního zdroje 1.stupně";"22.04.2002 00:00:00";"";"a";"a";"a";;"a"
&DZPOCHN;10;"chráněná krajinná oblast - I.zóna";"01.01.1993 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;16;"pam. rezervace - budova, pozemek v památkové rezervaci";"15.10.1998 00:00:00";"";"a";"a";"a";200;"a"
&DZPOCHN;6;"národní park - I.zóna";"01.01.1993 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;20;"vnitřní území lázeňského místa";"15.10.1998 00:00:00";"";"a";"a";"a";10;"a"
&DZPOCHN;28;"ochranné pásmo vodního díla";"01.01.2002 00:00:00";"";"a";"a";"a";;"a"
&DZPOCHN;15;"nemovitá národní kulturní památka";"15.10.1998 00:00:00";"";"a";"a";"a";300;"a"
&DZPOCHN;2;"rozsáhlé chráněné území";"01.01.1993 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;22;"ochr. pásmo přír. léčiv. zdroje nebo zdroje přír. miner.vody";"15.10.1998 00:00:00";"";"a";"a";"a";10;"a"
&DZPOCHN;37;"zemědělský půdní fond - dočasně odňato";"01.04.2017 00:00:00";"";"a";"n";"n";;"a"
&DZPOCHN;35;"ptačí oblast";"01.03.2007 00:00:00";"";"a";"a";"a";1;"a"
&DZPOCHN;36;"pozemek určený k plnění funkcí lesa - dočasně odňato";"01.04.2017 00:00:00";"";"a";"n";"n";;"a"
&DZPOCHN;25;"chráněné území značky geodetického bodu";"15.10.1998 00:00:00";"";"a";"n";"n";400;"a"
&DZPOCHN;4;"památkově chráněné území";"01.01.1993 00:00:00";"";"a";"a";"a";200;"a"
&DZPOCHN;24;"chráněná značka geodetického bodu";"15.10.1998 00:00:00";"";"a";"a";"a";400;"a"
&DZPOCHN;11;"chráněná krajinná oblast - II.-IV.zóna";"01.01.1993 00:00:00";"";"a";"a";"a";2;"a"
&DZPOCHN;19;"ochr.pásmo nem.kult.pam.,pam.zóny,rezervace,nem.nár.kult.pam";"15.10.1998 00:00:00";"";"a";"a";"a";200;"a"
&DZPOCHN;27;"zemědělský půdní fond";"15.10.1998 00:00:00";"";"a";"n";"n";40;"a"
&DZPOCHN;30;"ochranné pásmo vodního díla 1.stupně";"22.04.2002 00:00:00";"13.02.2006 00:00:00";"a";"a";"a";;"a"
&DZPOCHN;17;"pam. zóna - budova, pozemek v památkové zóně";"15.10.1998 00:00:00";"";"a";"a";"a";200;"a"
&DZPOCHN;29;"ochranné pásmo vodního zdroje";"01.01.2002 00:00:00";"21.04.2002 00:00:00";"a";"a";"a";;"a"
&DZPOCHN;12;"národní přírodní rezervace nebo národní přírodní památka";"15.10.1998 00:00:00";"";"a";"a";"a";1;"a"
&DZPOCHN;23;"chr.lož.území, chr.území pro zvl.zásahy do z.kůry";"15.10.1998 00:00:00";"";"a";"a";"a";10;"a")VFK"},
      {"DRUPOZ", R"VFK(&BDRUPOZ;KOD N2;NAZEV T60;ZEMEDELSKA_KULTURA T1;PLATNOST_OD D;TYPPPD_KOD N10;PLATNOST_DO D;ZKRATKA T9;STAVEBNI_PARCELA T1
&DDRUPOZ;3;"chmelnice";"a";"01.01.1993 00:00:00";302;"";"chmelnice";"n"
&DDRUPOZ;4;"vinice";"a";"01.01.1993 00:00:00";303;"";"vinice";"n"
&DDRUPOZ;8;"trvalý travní porost";"a";"01.01.1993 00:00:00";307;"01.09.2000 00:00:00";"travní p.";"n"
&DDRUPOZ;13;"zastavěná plocha a nádvoří";"n";"01.01.1993 00:00:00";;"";"zast. pl.";"a"
&DDRUPOZ;6;"ovocný sad";"a";"01.01.1993 00:00:00";305;"";"ovoc. sad";"n"
&DDRUPOZ;11;"vodní plocha";"n";"01.01.1993 00:00:00";;"";"vodní pl.";"n"
&DDRUPOZ;5;"zahrada";"a";"01.01.1993 00:00:00";304;"";"zahrada";"n"
&DDRUPOZ;2;"orná půda";"a";"01.01.1993 00:00:00";;"";"orná půda";"n"
&DDRUPOZ;10;"lesní pozemek";"n";"01.01.1993 00:00:00";308;"";"lesní poz";"n"
&DDRUPOZ;14;"ostatní plocha";"n";"01.01.1993 00:00:00";;"";"ostat.pl.";"n"
&DDRUPOZ;7;"trvalý travní porost";"a";"01.01.1993 00:00:00";306;"";"travní p.";"n")VFK"},
      {"ZPVYPO", R"VFK(&BZPVYPO;KOD N4;NAZEV T60;PLATNOST_OD D;TYPPPD_KOD N10;PLATNOST_DO D;ZKRATKA T16
&DZPVYPO;23;"manipulační plocha";"01.01.1993 00:00:00";;"";"manipulační pl."
&DZPVYPO;1;"skleník, pařeniště";"01.01.1993 00:00:00";;"";"skleník-pařeniš."
&DZPVYPO;9;"vodní nádrž přírodní";"01.01.1993 00:00:00";803;"";"nádrž přírodní"
&DZPVYPO;12;"společný dvůr";"01.01.1993 00:00:00";319;"";"společný dvůr"
&DZPVYPO;18;"ostatní dopravní plocha";"01.01.1993 00:00:00";;"";"ost.dopravní pl."
&DZPVYPO;26;"jiná plocha";"01.01.1993 00:00:00";;"";"jiná plocha"
&DZPVYPO;7;"koryto vodního toku přirozené nebo upravené";"01.01.1993 00:00:00";802;"";"tok přirozený"
&DZPVYPO;13;"zbořeniště";"01.01.1993 00:00:00";319;"";"zbořeniště"
&DZPVYPO;16;"silnice";"01.01.1993 00:00:00";;"";"silnice"
&DZPVYPO;28;"vodní plocha, na které je budova";"01.03.2007 00:00:00";;"";"vod.pl.s budovou"
&DZPVYPO;5;"lesní pozemek, na kterém je budova";"01.01.1993 00:00:00";;"";"les s budovou"
&DZPVYPO;24;"dobývací prostor";"01.01.1993 00:00:00";701;"";"dobývací prost."
&DZPVYPO;22;"kulturní a osvětová plocha";"01.01.1993 00:00:00";;"";"kult.a osvět.pl."
&DZPVYPO;15;"dálnice";"01.01.1993 00:00:00";;"";"dálnice"
&DZPVYPO;19;"zeleň";"01.01.1993 00:00:00";314;"";"zeleň"
&DZPVYPO;27;"neplodná půda";"01.01.1993 00:00:00";316;"";"neplodná půda"
&DZPVYPO;25;"skládka";"01.01.1993 00:00:00";;"";"skládka"
&DZPVYPO;14;"dráha";"01.01.1993 00:00:00";;"";"dráha"
&DZPVYPO;30;"mez, stráň";"01.04.2017 00:00:00";;"";"mez, stráň"
&DZPVYPO;20;"sportoviště a rekreační plocha";"01.01.1993 00:00:00";;"";"sport.a rekr.pl."
&DZPVYPO;11;"zamokřená plocha";"01.01.1993 00:00:00";804;"";"zamokřená pl."
&DZPVYPO;4;"les jiný než hospodářský";"01.01.1993 00:00:00";;"";"les(ne hospodář)"
&DZPVYPO;6;"rybník";"01.01.1993 00:00:00";803;"";"rybník"
&DZPVYPO;3;"plantáž dřevin";"15.10.1998 00:00:00";;"";"plantáž dřevin"
&DZPVYPO;21;"pohřebiště";"01.01.1993 00:00:00";315;"";"pohřeb."
&DZPVYPO;8;"koryto vodního toku umělé";"01.01.1993 00:00:00";802;"";"tok umělý"
&DZPVYPO;2;"školka";"01.01.1993 00:00:00";;"";"školka"
&DZPVYPO;10;"vodní nádrž umělá";"01.01.1993 00:00:00";803;"";"nádrž umělá"
&DZPVYPO;29;"fotovoltaická elektrárna";"01.01.2014 00:00:00";;"";"foto. elektrárna"
&DZPVYPO;17;"ostatní komunikace";"01.01.1993 00:00:00";;"";"ostat.komunikace")VFK"},
      {"ZDPAZE", R"VFK(&BZDPAZE;KOD N1;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D;ZKRATKA T2
&DZDPAZE;3;"Evidence nemovitostí";"01.01.1993 00:00:00";"";"EN"
&DZDPAZE;4;"Pozemkový katastr";"01.01.1993 00:00:00";"";"PK"
&DZDPAZE;6;"Přídělový plán nebo jiný podklad";"01.01.1993 00:00:00";"";"GP")VFK"},
      {"ZPURVY", R"VFK(&BZPURVY;KOD N1;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D
&DZPURVY;1;"Jiným číselným způsobem";"01.01.1993 00:00:00";""
&DZPURVY;2;"Ze souřadnic v S-JTSK";"01.01.1993 00:00:00";""
&DZPURVY;0;"Graficky nebo v digitalizované mapě";"01.01.1993 00:00:00";"")VFK"},
      {"TYPBUD", R"VFK(&BTYPBUD;KOD N1;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D;ZADANI_CD T1;ZKRATKA T9
&DTYPBUD;4;"rozestavěná budova";"01.01.1993 00:00:00";"";"n";"rozestav."
&DTYPBUD;5;"poschoďová garáž";"01.01.1993 00:00:00";"31.12.1999 00:00:00";"n";"posch.gar"
&DTYPBUD;6;"vodní dílo";"01.01.2007 00:00:00";"";"n";"vod.dílo"
&DTYPBUD;2;"budova s číslem evidenčním";"01.01.1993 00:00:00";"";"a";"č.e."
&DTYPBUD;3;"budova bez čísla popisného nebo evidenčního";"01.01.1993 00:00:00";"";"n";"bez čp/če"
&DTYPBUD;7;"budova s rozestavěnými jednotkami";"01.08.2015 00:00:00";"";"n";"s roz.jed"
&DTYPBUD;1;"budova s číslem popisným";"01.01.1993 00:00:00";"";"a";"č.p.")VFK"},
      {"NKRAJE", R"VFK(&BNKRAJE;KOD N3;NAZEV T32;NUTS3 T5;PLATNOST_OD D;PLATNOST_DO D
&DNKRAJE;35;"Jihočeský kraj";"CZ031";"29.07.2020 00:00:00";"")VFK"},
      {"ZPVYBU", R"VFK(&BZPVYBU;KOD N4;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D;ZKRATKA T8
&DZPVYBU;14;"stavba pro administrativu";"01.01.1993 00:00:00";"";"adminis."
&DZPVYBU;3;"objekt k bydlení";"01.01.1993 00:00:00";"";"bydlení"
&DZPVYBU;7;"rodinný dům";"01.01.1993 00:00:00";"";"rod.dům"
&DZPVYBU;4;"objekt lesního hospodářství";"01.01.1993 00:00:00";"";"les.hosp"
&DZPVYBU;26;"jez";"01.01.2007 00:00:00";"";"jez"
&DZPVYBU;23;"hráz přehrazující vodní tok nebo údolí";"01.01.2007 00:00:00";"";"hráz př."
&DZPVYBU;25;"hráz ohrazující umělou vodní nádrž";"01.01.2007 00:00:00";"";"hráz ohr"
&DZPVYBU;20;"víceúčelová stavba";"01.03.2007 00:00:00";"";"víceúčel"
&DZPVYBU;6;"bytový dům";"01.01.1993 00:00:00";"";"byt.dům"
&DZPVYBU;28;"stavba k využití vodní energie (vodní elektrárna)";"01.01.2007 00:00:00";"";"vodní el"
&DZPVYBU;27;"stavba k plaveb.účelům v korytech nebo na březích vod.toků";"01.01.2007 00:00:00";"";"plav.úč."
&DZPVYBU;11;"stavba ubytovacího zařízení";"01.01.1993 00:00:00";"";"ubyt.zař"
&DZPVYBU;19;"jiná stavba";"01.01.1993 00:00:00";"";"jiná st."
&DZPVYBU;29;"stavba odkaliště";"01.01.2007 00:00:00";"";"odkališ."
&DZPVYBU;8;"stavba pro rodinnou rekreaci";"01.01.1993 00:00:00";"";"rod.rekr"
&DZPVYBU;10;"stavba pro obchod";"01.01.1993 00:00:00";"";"obchod"
&DZPVYBU;21;"skleník";"01.03.2007 00:00:00";"";"skleník"
&DZPVYBU;30;"rozestavěné jednotky";"10.02.2015 00:00:00";"";"rozest.j"
&DZPVYBU;12;"stavba pro výrobu a skladování";"01.01.1993 00:00:00";"";"výroba"
&DZPVYBU;18;"garáž";"01.01.1993 00:00:00";"";"garáž"
&DZPVYBU;15;"stavba občanského vybavení";"01.01.1993 00:00:00";"";"obč.vyb."
&DZPVYBU;2;"zemědělská usedlost";"01.01.1993 00:00:00";"";"zem.used"
&DZPVYBU;9;"stavba pro shromažďování většího počtu osob";"01.01.1993 00:00:00";"";"shromaž."
&DZPVYBU;17;"stavba pro dopravu";"01.01.1993 00:00:00";"";"doprava"
&DZPVYBU;24;"hráz k ochraně nemovitostí před zaplavením při povodni";"01.01.2007 00:00:00";"";"hráz pod"
&DZPVYBU;1;"průmyslový objekt";"01.01.1993 00:00:00";"";"prům.obj"
&DZPVYBU;5;"objekt občanské vybavenosti";"01.01.1993 00:00:00";"";"obč.vyb"
&DZPVYBU;13;"zemědělská stavba";"01.01.1993 00:00:00";"";"zem.stav"
&DZPVYBU;16;"stavba technického vybavení";"01.01.1993 00:00:00";"";"tech.vyb"
&DZPVYBU;22;"přehrada";"01.01.2007 00:00:00";"";"přehrada")VFK"},
      {"UCEL", R"VFK(&BUCEL;KOD N2;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D
&DUCEL;63;"stavba pro chov jiných než hospodářských zvířat";"29.03.2016 00:00:00";""
&DUCEL;93;"víceúčelová stavba";"14.06.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;66;"stavba pro dopravu";"05.05.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;67;"stavba pro dopravu";"05.05.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;96;"sakrální stavba, stavba pomníku";"30.11.2017 00:00:00";""
&DUCEL;80;"stavba vzorkovny motorek";"07.10.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;6;"stavba pro administrativu";"01.01.2014 00:00:00";""
&DUCEL;7;"stavba vodního díla";"01.01.2014 00:00:00";""
&DUCEL;5;"stavba pro služby";"01.01.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;8;"stavba vodního díla";"01.01.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;1;"bytový dům";"01.01.2014 00:00:00";""
&DUCEL;2;"rodinný dům";"01.01.2014 00:00:00";""
&DUCEL;3;"stavba pro sport a rekreaci";"01.01.2014 00:00:00";""
&DUCEL;4;"stavba pro služby";"01.01.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;9;"stavba vodního díla";"01.01.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;10;"garáž";"01.01.2014 00:00:00";""
&DUCEL;11;"stavba vodního díla";"01.01.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;54;"stavba ateliéru";"18.11.2015 00:00:00";""
&DUCEL;68;"zeměděl.stavba pro přípravu a sklad a stání zeměděl.techniky";"23.05.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;69;"zeměděl.stavba pro přípravu a sklad a stání zeměděl.techniky";"23.05.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;41;"sakrální stavba, stavba pomníku";"29.01.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;87;"stavba pro průmyslové účely";"02.03.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;43;"stavba technického zázemí";"03.04.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;55;"stavba pro služby";"20.11.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;97;"stavba pro průmyslové účely";"13.12.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;98;"stavba pro dopravu";"11.01.2018 00:00:00";"06.09.2018 00:00:00"
&DUCEL;82;"stavba vodního díla";"21.12.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;91;"hala pro recyklaci chladících zařízení";"16.05.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;90;"stavba pro sport a rekreaci";"16.05.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;59;"stavba pro průmyslové účely";"02.02.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;60;"stavba pro sport a rekreaci";"02.02.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;58;"stavba sklářské pece";"02.02.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;92;"stavba pro dopravu";"09.06.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;26;"stavba pro sport a rekreaci";"23.06.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;61;"stavba pro průmyslové účely";"22.02.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;20;"stavba pro sport a rekreaci";"29.05.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;21;"stavba pro průmyslové účely";"29.05.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;47;"stavba čerpací stanice";"20.05.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;30;"stavba pro dopravu";"04.07.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;29;"stavba pro kulturu a školství";"04.07.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;34;"zeměděl.stavba pro přípravu a sklad a stání zeměděl.techniky";"15.09.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;33;"stavba pro průmyslové účely";"15.09.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;38;"stavba pro sport a rekreaci";"02.12.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;37;"stavba skladu hmot, materiálu a výrobků";"02.12.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;73;"stavba technického zázemí";"07.09.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;79;"stavba technického zázemí";"07.09.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;74;"stavba čerpací stanice";"07.09.2016 00:00:00";""
&DUCEL;76;"stavba pro sport a rekreaci";"07.09.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;78;"stavba pro průmyslové účely";"07.09.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;75;"stavba pro sport a rekreaci";"07.09.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;77;"zeměděl.stavba pro přípravu a sklad a stání zeměděl.techniky";"07.09.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;83;"stavba pro zdravotnictví a sociální služby";"05.01.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;84;"stavba pro průmyslové účely";"25.01.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;24;"stavba pro služby";"04.06.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;22;"stavba pro služby";"04.06.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;23;"zemědělská stavba pro chov hospodářských zvířat, včel";"04.06.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;27;"stavba pro zdravotnictví a sociální služby";"23.06.2014 00:00:00";""
&DUCEL;72;"stavba pro dopravu";"03.08.2016 00:00:00";""
&DUCEL;71;"stavba pro služby";"03.08.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;53;"stavba pro služby";"13.11.2015 00:00:00";""
&DUCEL;64;"stavba pro služby";"15.04.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;39;"stavba technického zázemí";"12.01.2015 00:00:00";""
&DUCEL;40;"stavba pro zahradu";"20.01.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;50;"stavba technického zázemí";"27.07.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;49;"stavba pro dopravu";"27.07.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;89;"stavba pro průmyslové účely";"21.04.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;28;"stavba plotu, brány, protihlukové stěny";"02.07.2014 00:00:00";""
&DUCEL;45;"stavba silniční mostové váhy";"07.05.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;46;"stavba pro průmyslové účely";"07.05.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;81;"stavba pro sport a rekreaci";"05.12.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;86;"stavba pro chov jiných než hospodářských zvířat";"09.02.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;85;"stavba tělesa parkoviště včetně stavby jeho zděného oplocení";"09.02.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;12;"stavba pro zahradu";"12.03.2014 00:00:00";""
&DUCEL;17;"zeměděl.stavba pro přípravu a sklad a stání zeměděl.techniky";"12.03.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;16;"zemědělská stavba pro chov hospodářských zvířat, včel";"12.03.2014 00:00:00";""
&DUCEL;18;"zeměděl.stavba pro přípravu a sklad a stání zeměděl.techniky";"12.03.2014 00:00:00";""
&DUCEL;13;"stavba pro průmyslové účely";"12.03.2014 00:00:00";""
&DUCEL;14;"stavba skladu hmot, materiálu a výrobků";"12.03.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;19;"stavba pro průmyslové účely";"12.03.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;15;"stavba skladu hmot, materiálu a výrobků";"12.03.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;52;"stavba skladu hmot, materiálu a výrobků";"27.10.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;51;"stavba pro průmyslové účely";"27.10.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;57;"stavba pro dopravu";"01.02.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;35;"stavba pro průmyslové účely";"25.09.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;62;"stavba vývojového centra pro vývoj poklopů a vtokových mříží";"15.03.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;48;"stavba pro zahradu";"21.05.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;70;"stavba plotu, brány, protihlukové stěny";"27.05.2016 00:00:00";"06.09.2018 00:00:00"
&DUCEL;32;"stavba pro průmyslové účely";"07.08.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;31;"stavba technického zázemí";"07.08.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;56;"stavba pro kulturu a školství";"14.12.2015 00:00:00";""
&DUCEL;88;"stavba pro sport a rekreaci";"23.03.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;65;"stavba skladu hmot, materiálu a výrobků";"15.04.2016 00:00:00";""
&DUCEL;94;"stavba plotu, brány, protihlukové stěny";"26.07.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;95;"stavba vodního díla";"26.07.2017 00:00:00";"06.09.2018 00:00:00"
&DUCEL;25;"víceúčelová stavba";"11.04.2014 00:00:00";""
&DUCEL;36;"sakrální stavba, stavba pomníku";"21.10.2014 00:00:00";"06.09.2018 00:00:00"
&DUCEL;42;"stavba čerpací stanice";"27.03.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;44;"stavba plotu, brány, protihlukové stěny";"21.04.2015 00:00:00";"06.09.2018 00:00:00"
&DUCEL;99;"stavba pro služby";"23.01.2018 00:00:00";"06.09.2018 00:00:00")VFK"},
      {"TYPJED", R"VFK(&BTYPJED;KOD N2;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D;ZKRATKA T7
&DTYPJED;3;"jednotka vymezená podle zákona o vlastnictví bytů";"01.01.2014 00:00:00";"";"byt.z."
&DTYPJED;4;"jednotka vymezená podle občanského zákoníku";"01.01.2014 00:00:00";"";"obč.z."
&DTYPJED;2;"rozestavěný byt nebo nebytový prostor";"01.01.1993 00:00:00";"31.12.2013 00:00:00";"rozest."
&DTYPJED;1;"byt nebo nebytový prostor";"01.01.1993 00:00:00";"31.12.2013 00:00:00";"")VFK"},
      {"ZPVYJE", R"VFK(&BZPVYJE;KOD N4;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D;ZKRATKA T7;DOPLKOD N3
&DZPVYJE;1;"byt";"01.01.1993 00:00:00";"";"byt";85
&DZPVYJE;3;"garáž";"01.01.1993 00:00:00";"";"garáž";13
&DZPVYJE;8;"skupina nebytových prostorů";"01.01.2014 00:00:00";"";"sk.neb";
&DZPVYJE;6;"rozestavěná jednotka";"18.12.2013 00:00:00";"";"rozest.";
&DZPVYJE;2;"ateliér";"01.01.1993 00:00:00";"";"ateliér";12
&DZPVYJE;5;"jiný nebytový prostor";"01.01.1993 00:00:00";"";"j.nebyt";15
&DZPVYJE;4;"dílna nebo provozovna";"01.01.1993 00:00:00";"";"dílna";14
&DZPVYJE;7;"skupina bytů";"01.01.2014 00:00:00";"";"sk.byt";
&DZPVYJE;9;"skupina bytů a nebytových prostorů";"01.01.2014 00:00:00";"";"sk.bneb";)VFK"},
      {"CHAROS", R"VFK(&BCHAROS;KOD N2;NAZEV T60;OPSUB_TYPE T10;PLATNOST_OD D;PLATNOST_DO D;ZKRATKA T20;ZKRATKA_ALV T3
&DCHAROS;25;"Svěřenský správce";"OFO";"11.04.2016 00:00:00";"";"svěřenský správce";""
&DCHAROS;13;"cizí stát, právnická osoba cizího práva";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;16;"manželé cizího práva";"BSM";"19.08.2004 00:00:00";"";"manželé cizího práva";"MCP"
&DCHAROS;7;"Pozemkový fond ČR";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;99;"bývalé federální orgány";"OPO";"09.10.1998 00:00:00";"31.12.1999 00:00:00";"";""
&DCHAROS;18;"investiční společnost";"OPO";"15.08.2008 00:00:00";"";"investiční spol.";""
&DCHAROS;24;"Podfond";"OPO";"14.10.2015 00:00:00";"";"";""
&DCHAROS;4;"Organizační složka státu (účetní jednotka)";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;22;"Svěřenský fond";"OPO";"03.04.2014 00:00:00";"";"svěřenský fond";""
&DCHAROS;27;"Transformovaný penzijní fond";"OPO";"16.08.2018 00:00:00";"";"transf.penzijní fond";""
&DCHAROS;10;"městská část";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;1;"manželé v SJM";"BSM";"09.10.1998 00:00:00";"";"";"SJM"
&DCHAROS;21;"Organizační jednotka organizační složky státu";"OPO";"03.04.2014 00:00:00";"";"";""
&DCHAROS;28;"Penzijní společnost";"OPO";"16.08.2018 00:00:00";"";"";""
&DCHAROS;2;"oprávněná fyzická osoba";"OFO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;3;"Česká republika";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;8;"Fond dětí a mládeže ČR";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;26;"Svěřenský správce";"OPO";"11.04.2016 00:00:00";"";"svěřenský správce";""
&DCHAROS;19;"Exekuční správní orgán";"OPO";"03.04.2014 00:00:00";"";"";""
&DCHAROS;6;"Fond národního majetku ČR";"OPO";"09.10.1998 00:00:00";"05.02.2001 00:00:00";"";""
&DCHAROS;15;"organiz.složka nebo příspěv.org.obce, kraje (vč.svazku obcí)";"OPO";"01.01.2000 00:00:00";"";"";""
&DCHAROS;23;"Společenství dědiců po zůstaviteli";"OPO";"08.06.2015 00:00:00";"";"";""
&DCHAROS;20;"Právnická osoba zřízená orgány ČR nebo zvl.právním předpisem";"OPO";"03.04.2014 00:00:00";"";"";""
&DCHAROS;14;"jiná právnická osoba cizího práva";"OPO";"09.10.1998 00:00:00";"05.02.2001 00:00:00";"";""
&DCHAROS;11;"jiná právnická osoba (vč. obce a kraje)";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;12;"složka jiné právnické osoby";"OPO";"09.10.1998 00:00:00";"05.02.2001 00:00:00";"";""
&DCHAROS;5;"složka právnické osoby";"OPO";"09.10.1998 00:00:00";"";"";""
&DCHAROS;17;"podílový fond";"OPO";"15.08.2008 00:00:00";"";"podílový fond";""
&DCHAROS;9;"obec";"OPO";"09.10.1998 00:00:00";"05.02.2001 00:00:00";"";"")VFK"},
      {"TYPRAV", R"VFK(&BTYPRAV;KOD T4;TPR_KOD N8;NAZEV T60;VLASTNICTVI T1;PRO_OS T1;PRO_NEMOVITOST T1;K_NEMOVITOSTI T1;PLATNOST_OD D;SEKCE T1;PLATNOST_DO D;VLVZTAH N1;K_OS T1;PODIL_VERITELE T1;PORADI T1
&DTYPRAV;"239";18;"Exekuční příkaz k postižení závodu";"n";"n";"n";"a";"28.07.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"241";18;"Pokračování exekuce prodejem závodu";"n";"n";"n";"a";"28.07.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"87";38;"Záznam pro další řízení";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"97";18;"Uzavření smlouvy o provedení dražby nedobrovolné";"n";"n";"n";"a";"05.02.2001 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"101";5;"Věcné břemeno podle § 28d zák.č.42/92 Sb., z.op.č.297/92 Sb.";"n";"a";"n";"a";"05.02.2001 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"105";18;"Exekuční příkaz k prodeji nemovitosti";"n";"n";"n";"a";"18.06.2001 00:00:00";"D";"";;"a";"";"n"
&DTYPRAV;"129";75;"Omezení převodu pozemků podle § 29 zákona č. 229/1991 Sb.";"n";"n";"n";"a";"30.06.2003 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"44";5;"Věcné břemeno spoluužívání";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"21";1;"Určení právního vztahu soudem";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"54";6;"Předkupní právo";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"";;"a";"";"a"
&DTYPRAV;"80";21;"Oprava chyby v katastrálním operátu";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"111";48;"Budova ve více katastrálních územích";"n";"n";"n";"a";"21.09.2001 00:00:00";"D";"18.02.2016 00:00:00";;"n";"";""
&DTYPRAV;"169";18;"Exekuční příkaz k postižení podniku";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"166";75;"Zahájena obnova katastrálního operátu";"n";"n";"n";"a";"19.07.2011 00:00:00";"D";"";;"n";"n";""
&DTYPRAV;"161";46;"Hospodaření se svěřeným majetkem obce";"a";"n";"n";"n";"09.04.2009 00:00:00";"3";"";;"n";"a";""
&DTYPRAV;"81";25;"Změna výměr obnovou operátu";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"104";18;"Nařízení exekuce";"n";"n";"n";"n";"18.06.2001 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"277";75;"Podaná kasační stížnost ve věci námitky proti obnov.kat. op.";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"284";2;"Majetek transformovaného penzijního fondu";"a";"n";"n";"n";"16.08.2018 00:00:00";"1";"";;"n";"n";"n"
&DTYPRAV;"168";18;"Poznámka spornosti";"n";"a";"n";"a";"01.01.2012 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"266";96;"Nesoulad způsobu využití pozemku se skutečným stavem";"n";"n";"n";"a";"24.03.2017 00:00:00";"";"";;"n";"n";"n"
&DTYPRAV;"106";18;"Exekuční příkaz k prodeji podniku";"n";"n";"n";"a";"18.06.2001 00:00:00";"D";"";;"a";"";"n"
&DTYPRAV;"131";5;"Věcné břemeno ve prospěch nemovitosti neevidované v katastru";"n";"n";"n";"a";"01.04.2004 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"29";1;"Vlastnictví podzemní stavby";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"281";18;"Zahájení insolvenčního řízení (čl.29 nařízení EU č.2015/848)";"n";"n";"n";"n";"19.07.2017 00:00:00";"D";"";;"a";"a";"n"
&DTYPRAV;"288";87;"Zákaz zatížení ze závěti (§ 1569 odst. 2 obč. zák.)";"n";"n";"n";"a";"12.02.2019 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"256";75;"Údaje o osobě předány ÚZSVM";"n";"n";"n";"a";"25.09.2015 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"282";75;"Přizpůsobení věcného práva dle čl. 31 nařízení EU č.650/2012";"n";"n";"n";"a";"16.02.2018 00:00:00";"C";"";;"a";"n";"n"
&DTYPRAV;"65";15;"Závada - právo stavby";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"15.03.2000 00:00:00";;"n";"";""
&DTYPRAV;"143";2;"Vlastnické právo podílníků";"a";"n";"n";"n";"02.08.2007 00:00:00";"1";"";;"n";"a";""
&DTYPRAV;"147";18;"Zákaz nakládat s celou majetkovou podstatou";"n";"n";"n";"n";"02.01.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"189";86;"Výhrada práva lepšího kupce";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"210";18;"Závazek neumožnit zápis nového zást. práva namísto starého";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"214";18;"Uvolnění zástavního práva";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"207";18;"Vlastník práva stavby nemá předkupní právo k pozemku";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"292";96;"Nesoulad skutečného stavu s výsledky pozemkových úprav";"n";"n";"n";"a";"10.02.2020 00:00:00";"";"";;"n";"n";"n"
&DTYPRAV;"180";18;"Zahájeny pozemkové úpravy";"n";"n";"n";"a";"09.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"181";18;"Schválené pozemkové úpravy";"n";"n";"n";"a";"09.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"244";18;"Pokračování výkonu rozhodnutí prodejem závodu";"n";"n";"n";"a";"28.07.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"240";18;"Pokračování exekuce správou závodu";"n";"n";"n";"a";"28.07.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"242";18;"Nařízení výkonu rozhodnutí postižením závodu";"n";"n";"n";"a";"28.07.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"117";5;"Věcné břemeno spoluužívání zastavěného pozemku";"n";"n";"a";"a";"01.01.2002 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"6";1;"Pohledávka finanční správy";"n";"n";"n";"a";"01.01.1993 00:00:00";"C";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"150";18;"Nakládat s částí maj.podst.jen se souhl.správce dle ins.zák.";"n";"n";"n";"a";"02.01.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"162";75;"Upozornění na spornou hranici mezi pozemky";"n";"n";"n";"a";"07.08.2009 00:00:00";"D";"";;"n";"n";""
&DTYPRAV;"134";75;"Odklad právní moci rozhodnutí správního orgánu";"n";"n";"n";"a";"19.08.2004 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"30";2;"Vlastnické právo";"a";"n";"n";"n";"01.01.1993 00:00:00";"1";"";;"n";"";""
&DTYPRAV;"164";75;"Nepravomocný exekuční příkaz o zřízení zástav. práva doručen";"n";"a";"n";"a";"08.11.2010 00:00:00";"D";"16.02.2016 00:00:00";;"a";"a";""
&DTYPRAV;"99";18;"Podaná žaloba na určení vlastnického práva";"n";"n";"n";"a";"05.02.2001 00:00:00";"D";"16.02.2016 00:00:00";;"a";"";""
&DTYPRAV;"178";18;"Pokračování výkonu rozhodnutí prodejem podniku";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"175";18;"Nařízení výkonu rozhodnutí postižením podniku";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"246";75;"Údaje o vlastníku předány soudu s žádostí o projed. dědictví";"n";"n";"n";"n";"08.09.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"1";1;"Podíl";"n";"n";"n";"n";"01.01.1993 00:00:00";"C";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"22";1;"Nájem, výpůjčka";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"67";17;"Právo zpětné koupě";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"90";75;"Poskytnutí stát.stavebního příspěvku na budovu";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"71";18;"Podaný návrh na vyrovnání";"n";"n";"n";"a";"01.06.1999 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"133";75;"Odklad vykonatelnosti rozhodnutí správního orgánu";"n";"n";"n";"a";"19.08.2004 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"271";75;"Podané dovolání ve věci podle § 23 odst.1 písm. o) kat. zák.";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"236";75;"Povinnost prokázat vznik společenství vlastníků nejpozději";"n";"n";"n";"a";"15.05.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"167";2;"Duplicitní zápis hospodaření s majetkem ČR";"a";"n";"n";"n";"20.12.2011 00:00:00";"2";"";;"n";"n";""
&DTYPRAV;"192";75;"Vznik společenství vlastníků prokázán";"n";"n";"n";"a";"17.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"88";40;"Obnova řízení správního orgánu";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"287";87;"Zákaz zcizení ze závěti (§ 1569 odst. 2 obč. zák.)";"n";"n";"n";"a";"12.02.2019 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"163";3;"Zástavní právo exekutorské podle § 69a exekučního řádu";"n";"a";"n";"a";"02.11.2009 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"69";18;"Povolení ochranné lhůty v konkursním řízení";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"213";18;"Ujednání pořadí zástavních práv";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"191";83;"Budoucí výměnek";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"204";18;"Odklad zrušení spoluvlastnictví";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"221";2;"Přídatné spoluvlastnictví";"a";"n";"n";"n";"07.01.2014 00:00:00";"1";"";;"n";"n";"n"
&DTYPRAV;"202";18;"Výhrada přednostního pořadí pro jiné právo";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"222";2;"Podíl na nemovitosti v přídatném spoluvlastnictví";"n";"n";"a";"a";"07.01.2014 00:00:00";"B";"";;"n";"n";"n"
&DTYPRAV;"10";1;"Pohledávka občana";"n";"n";"n";"a";"01.01.1993 00:00:00";"C";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"52";5;"Věcné břemeno povinnosti vyplácet důchod";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"154";18;"Schváleno oddlužení";"n";"n";"n";"a";"24.04.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"17";1;"Zákaz stavby";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"62";12;"Oprávnění hospodařit se svěřeným majetkem obce";"a";"n";"n";"n";"01.06.1999 00:00:00";"5";"";;"n";"";""
&DTYPRAV;"148";18;"Zákaz nakládat s částí majetkové podstaty";"n";"n";"n";"a";"02.01.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"119";5;"Věcné břemeno k nemovitosti z jiného katastrálního území";"n";"n";"a";"n";"01.01.2002 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"70";18;"Prohlášení konkursu podle zákona o konkursu a vyrovnání";"n";"n";"n";"n";"01.06.1999 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"74";18;"Podaná žaloba";"n";"a";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"230";87;"Zákaz zcizení";"n";"a";"n";"a";"27.02.2014 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"43";5;"Věcné břemeno štítové zdi";"n";"n";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"145";18;"Rozhodnutí o úpadku (§ 136 odst. 1 insolvenčního zákona)";"n";"n";"n";"n";"02.01.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"149";18;"Nakládat s majet.podst.jen se souhl. správce dle insolv.zák.";"n";"n";"n";"n";"02.01.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"261";95;"Zápis se týká pouze pozemku";"n";"n";"n";"a";"02.02.2016 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"238";3;"Zástavní právo k věci, která je součástí zastaveného závodu";"n";"a";"n";"a";"08.07.2014 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"227";75;"Podaná žaloba o určení hranice mezi pozemky";"n";"n";"n";"a";"17.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"223";75;"Doložení vzniku společenství vlastníků do dne";"n";"n";"n";"a";"17.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"269";96;"Nesoulad se skutečným stavem";"n";"n";"n";"a";"24.03.2017 00:00:00";"";"";;"n";"n";"n"
&DTYPRAV;"265";96;"Nesoulad druhu pozemku se skutečným stavem";"n";"n";"n";"a";"24.03.2017 00:00:00";"";"";;"n";"n";"n"
&DTYPRAV;"267";96;"Nesoulad způsobu využití stavby se skutečným stavem";"n";"n";"n";"a";"24.03.2017 00:00:00";"";"";;"n";"n";"n"
&DTYPRAV;"126";75;"Odklad právní moci rozhodnutí katastrálního úřadu";"n";"n";"n";"a";"08.01.2003 00:00:00";"D";"16.02.2016 00:00:00";;"a";"";""
&DTYPRAV;"245";3;"Uvolněné zástavní právo";"n";"n";"n";"a";"31.07.2014 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"263";86;"Výhrada práva zpětné koupě zcizitelná";"n";"a";"n";"a";"16.02.2016 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"248";75;"Údaje o vlastníku předány";"n";"n";"n";"n";"20.11.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"41";5;"Věcné břemeno vedení";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"49";5;"Věcné břemeno výměnku";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"159";75;"Upozornění na související údaje katastru nem. pro nemovitost";"n";"n";"a";"n";"17.07.2008 00:00:00";"D";"";;"n";"n";""
&DTYPRAV;"196";88;"Ujednání o koupi na zkoušku s odkládací podmínkou";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"16.02.2016 00:00:00";;"a";"n";"a"
&DTYPRAV;"253";3;"Zástavní právo exekutorské podle § 73a exekučního řádu";"n";"a";"n";"a";"17.06.2015 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"109";47;"Právo hospodařit s majetkem státu";"a";"n";"n";"n";"18.06.2001 00:00:00";"3";"";;"n";"";""
&DTYPRAV;"121";5;"Věcné břemeno zřízení plotu";"n";"a";"a";"a";"01.01.2002 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"28";1;"Vlastnictví stavby bez parcelního čísla";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"32";3;"Zástavní právo smluvní";"n";"a";"n";"a";"01.06.1999 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"56";2;"Výstavba domu s jednotkami";"n";"a";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"158";75;"Upozornění na související údaje katastru nem. k nemovitosti";"n";"n";"n";"a";"17.07.2008 00:00:00";"D";"";;"n";"n";""
&DTYPRAV;"264";18;"Rezerva státních pozemků (§3 odst.1 písm.b) z.č.503/2012Sb.)";"n";"n";"n";"a";"01.08.2016 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"184";75;"Omezení převodu nemovitostí podle § 13 zákona č.428/2012 Sb.";"n";"n";"n";"a";"20.05.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"38";5;"Věcné břemeno chůze";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"58";10;"Právo trvalého užívání";"a";"n";"n";"n";"01.01.1993 00:00:00";"4";"18.08.2015 00:00:00";4;"n";"";""
&DTYPRAV;"95";46;"Správa nemovitostí ve vlastnictví obce";"a";"n";"n";"n";"05.02.2001 00:00:00";"3";"";;"n";"";""
&DTYPRAV;"103";3;"Zástavní právo z rozhodnutí správního orgánu";"n";"a";"n";"a";"18.06.2001 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"171";18;"Exekuce na část majetku";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"247";18;"Zákaz zřídit zástavní právo k nemovitosti";"n";"n";"n";"a";"22.10.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"18";1;"Zpětná koupě objektu";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"27";1;"Budova na více parcelách";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"35";4;"Podzástavní právo";"n";"a";"n";"a";"01.06.1999 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"92";44;"Příslušnost hospodařit s majetkem státu";"a";"n";"n";"n";"05.02.2001 00:00:00";"3";"";;"n";"";""
&DTYPRAV;"100";18;"Nařízení výkonu rozhodnutí prodejem podniku";"n";"n";"n";"a";"05.02.2001 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"108";5;"Věcné břemeno zatěžující spoluvlastnický podíl";"n";"a";"n";"a";"18.06.2001 00:00:00";"C";"";;"a";"";"a"
&DTYPRAV;"116";2;"Vlastnictví zvláštní hmotné části budovy";"n";"n";"a";"n";"01.01.2002 00:00:00";"";"";;"a";"";""
&DTYPRAV;"128";18;"Nařízení výkonu rozhodnutí prodejem zástavy";"n";"n";"n";"a";"30.06.2003 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"251";75;"Zrušen zákaz dle § 44a odst. 1 a podle § 47 odst.5/6 ex.řádu";"n";"n";"n";"a";"08.06.2015 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"275";75;"Podaná žaloba proti rozhod. o námitce proti obnov. kat. op.";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"257";75;"MCP: manželé cizího práva";"n";"n";"n";"n";"14.10.2015 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"285";51;"Obhospodařovatel majetku v transformovaném penzijním fondu";"a";"n";"n";"n";"16.08.2018 00:00:00";"3";"";;"n";"n";"n"
&DTYPRAV;"225";92;"Dohoda spoluvlastníků o správě nemovitosti ve sbírce listin";"n";"n";"n";"a";"17.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"79";20;"Změna hranice k.ú.";"n";"n";"n";"a";"01.06.1999 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"110";18;"Dražební vyhláška";"n";"n";"n";"a";"18.06.2001 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"118";5;"Věcné břemeno k výkonu vlastnického práva ke stavbě";"n";"a";"a";"a";"01.01.2002 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"289";87;"Zákaz zcizení a zatížení ze závěti (§ 1569 odst.2 obč. zák.)";"n";"n";"n";"a";"12.02.2019 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"232";85;"Zakladatel svěřenského fondu";"n";"a";"n";"a";"26.03.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"286";3;"Zástavní právo pro pohledávku majitelů dílčích dluž. úpisů";"n";"n";"n";"a";"22.01.2019 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"61";16;"Národní správa";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"151";18;"Nakládat s majet. podstatou jen se souhlasem insolv. správce";"n";"n";"n";"n";"02.01.2008 00:00:00";"";"24.04.2008 00:00:00";;"a";"a";""
&DTYPRAV;"140";6;"Předkupní právo podle § 101 zákona č. 183/2006 Sb.";"n";"a";"n";"a";"16.03.2007 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"197";89;"Nájem";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"n";"n";"a"
&DTYPRAV;"187";86;"Výhrada práva zpětné koupě";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"200";18;"Výhrada, že upevněný stroj není součástí nemovitosti";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"216";18;"Zákaz nakládat s nemovitostí";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"220";88;"Ujednání o koupi na zkoušku s rozvazovací podmínkou";"n";"n";"a";"n";"07.01.2014 00:00:00";"B";"";;"a";"n";"a"
&DTYPRAV;"211";18;"Stavba není součástí pozemku";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"185";3;"Budoucí zástavní právo";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"93";45;"Správa nemovitostí ve vlastnictví kraje";"a";"n";"n";"n";"05.02.2001 00:00:00";"3";"";;"n";"";""
&DTYPRAV;"24";2;"Duplicitní zápis vlastnictví";"a";"n";"n";"n";"01.01.1993 00:00:00";"2";"";;"n";"";""
&DTYPRAV;"142";5;"Věcné břemeno elektric.vedení a oprávnění (zák.č.79/1957 Sb)";"n";"a";"n";"a";"04.06.2007 00:00:00";"C";"";;"n";"n";"a"
&DTYPRAV;"76";18;"Podaná žaloba na určení věcného předkupního práva";"n";"a";"n";"a";"01.06.1999 00:00:00";"D";"16.02.2016 00:00:00";;"a";"";""
&DTYPRAV;"4";1;"Půjčka od organizace";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"13";1;"Pozemky v soukromém vlastnictví";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"42";5;"Věcné břemeno zřízení plotu, zdi";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"91";5;"Právo k nemovitosti (podle listiny)";"n";"n";"a";"a";"01.01.1993 00:00:00";"B";"31.12.2000 00:00:00";;"n";"";""
&DTYPRAV;"127";18;"Nařízení prodeje zástavy";"n";"n";"n";"a";"30.06.2003 00:00:00";"C";"20.07.2010 00:00:00";;"a";"";""
&DTYPRAV;"130";3;"Zástavní právo podle dědické dohody";"n";"a";"n";"a";"30.04.2004 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"174";18;"Pokračování exekuce prodejem podniku";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"170";18;"Zahájení exekuce";"n";"n";"n";"n";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"31";3;"Zástavní právo";"n";"n";"n";"a";"01.01.1993 00:00:00";"C";"31.12.1999 00:00:00";;"a";"a";""
&DTYPRAV;"59";11;"Správa nemovitostí ve vlastnictví státu";"a";"n";"n";"n";"01.06.1999 00:00:00";"3";"18.08.2015 00:00:00";;"n";"";""
&DTYPRAV;"141";5;"Věcné břemeno umístění a provoz. elektrorozvodného zařízení";"n";"a";"n";"a";"04.06.2007 00:00:00";"C";"";;"n";"n";"a"
&DTYPRAV;"165";18;"Zahájení úpadkového řízení (čl.22 naříz.Rady EU č.1346/2000)";"n";"n";"n";"n";"25.02.2011 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"86";37;"Schválené pozemkové úpravy";"n";"n";"n";"a";"01.01.1993 00:00:00";"C";"09.01.2013 00:00:00";;"n";"";""
&DTYPRAV;"96";46;"Hospodaření s majetkem obce";"a";"n";"n";"n";"05.02.2001 00:00:00";"3";"09.04.2009 00:00:00";;"n";"";""
&DTYPRAV;"124";75;"Podaná žaloba ve věci vkladu práva k nemovitosti";"n";"n";"n";"a";"08.01.2003 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"75";18;"Podaná žaloba na určení věcného břemene";"n";"a";"n";"a";"01.06.1999 00:00:00";"D";"16.02.2016 00:00:00";;"n";"";""
&DTYPRAV;"250";18;"Pořadí na základě výhrady přednostního pořadí";"n";"n";"n";"a";"08.06.2015 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"260";75;"Zajištění pohledávky ve věcech trestních";"n";"n";"n";"a";"29.01.2016 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"270";75;"Podané dovolání ve věci, o které se zapisuje poz. spornosti";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"235";75;"Společenství vlastníků založeno podle § 1200 obč.zák.";"n";"n";"n";"a";"15.05.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"249";75;"Samostatná stavba";"n";"n";"n";"a";"12.03.2015 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"224";92;"Úplné znění prohlášení o vymezení jednotek ve sbírce listin";"n";"n";"n";"a";"17.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"20";1;"Dočasné užívání za úplatu";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"262";6;"Předkupní právo zcizitelné";"n";"a";"n";"a";"16.02.2016 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"45";5;"Věcné břemeno braní vody";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"193";85;"Svěřenský správce";"a";"a";"n";"a";"07.01.2014 00:00:00";"3";"";;"n";"n";"n"
&DTYPRAV;"215";18;"Svěřenské nástupnictví";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"195";87;"Zákaz zcizení nebo zatížení";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"12.02.2019 00:00:00";;"a";"n";"a"
&DTYPRAV;"186";86;"Výhrada vlastnického práva";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"203";18;"Přednostní právo ke zřízení věcného práva pro jinou osobu";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"194";85;"Spravovaný svěřenský fond";"a";"a";"n";"a";"07.01.2014 00:00:00";"1";"";;"n";"n";"n"
&DTYPRAV;"283";3;"Zástavní právo přepsané z pozemkové knihy";"n";"a";"n";"a";"22.02.2018 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"233";5;"Věcné břemeno zatěžující nemovitost neevidovanou v katastru";"n";"n";"a";"n";"03.04.2014 00:00:00";"C";"";;"n";"n";"a"
&DTYPRAV;"78";18;"Podán návrh na naříz.výkonu rozh.zřízením soudc.zástav.práva";"n";"a";"n";"a";"01.06.1999 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"125";18;"Odklad vykonatelnosti rozhodnutí katastrálního úřadu";"n";"n";"n";"a";"08.01.2003 00:00:00";"D";"16.02.2016 00:00:00";;"a";"";""
&DTYPRAV;"15";1;"Výkup ze sdružených pozemků";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"19";1;"Přisloučena část cizí parcely";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"40";5;"Věcné břemeno oprav a údržby";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"139";18;"Zahájené řízení o vyvlastnění práv";"n";"a";"n";"a";"16.03.2007 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"68";18;"Nařízení výkonu rozhodnutí prodejem nemovitosti";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"72";18;"Nařízení předběžného opatření";"n";"n";"n";"a";"01.06.1999 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"50";5;"Věcné břemeno užívání";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"144";30;"Obhospodařování majetku v podílovém fondu";"a";"n";"n";"n";"02.08.2007 00:00:00";"3";"";;"n";"n";""
&DTYPRAV;"160";45;"Hospodaření se svěřeným majetkem kraje";"a";"n";"n";"n";"09.04.2009 00:00:00";"3";"";;"n";"a";""
&DTYPRAV;"107";5;"Věcné břemeno zřizování a provozování vedení";"n";"a";"n";"a";"18.06.2001 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"115";2;"Vlastnictví zvláštních hmotných částí budovy";"a";"n";"n";"n";"01.01.2002 00:00:00";"2";"";;"n";"";""
&DTYPRAV;"137";18;"Zajištění majetku";"n";"n";"n";"n";"23.05.2005 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"172";18;"Exekuční příkaz ke správě nemovitosti";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"14";1;"Náhradní užívání";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"63";13;"Příslušnost k organizační složce právnické osoby";"a";"n";"n";"n";"01.06.1999 00:00:00";"6";"";;"n";"";""
&DTYPRAV;"157";5;"Věcné břemeno převzaté z pozemkové knihy";"n";"n";"n";"a";"17.07.2008 00:00:00";"C";"";;"n";"n";"a"
&DTYPRAV;"112";18;"Zapsáno do soupisu konkursní podstaty";"n";"n";"n";"a";"21.09.2001 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"276";75;"Podaná kasační stížnost ve věci opravy chyby";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"278";75;"Pozemek se nachází v dobývacím prostoru";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"272";75;"Podaná úst. stížnost ve věci, o které se zapis. poz. sporn.";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"226";75;"Závazek zástavního věřitele nepožádat o výmaz zástav. práva";"n";"n";"n";"a";"17.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"259";75;"Spojení exekucí ke společnému řízení";"n";"n";"n";"a";"25.01.2016 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"23";1;"Návaznost na list vlastnictví";"n";"a";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"94";46;"Svěřená správa nemovitostí ve vlastnictví obce";"a";"n";"n";"n";"05.02.2001 00:00:00";"3";"";;"n";"";""
&DTYPRAV;"25";2;"Duplicitní zápis vlastnictví pouze pro vlastníka";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"18.08.2015 00:00:00";;"a";"";""
&DTYPRAV;"280";18;"Vzdání se předkupního práva spoluvlastníka";"n";"n";"n";"a";"01.01.2018 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"57";9;"Právo hospodaření s majetkem státu";"a";"n";"n";"n";"01.01.1993 00:00:00";"3";"";;"n";"";""
&DTYPRAV;"155";75;"Funkční celek s vlastnictvím jednotky";"n";"n";"a";"a";"24.04.2008 00:00:00";"D";"";;"n";"a";""
&DTYPRAV;"199";91;"Vzdání se práva na náhradu škody na pozemku";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"209";18;"Závazek nezajistit zást. pr. ve výhodnějším pořadí nový dluh";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"254";75;"Zapsáno do seznamu likvidační podstaty pozůstalosti";"n";"n";"n";"a";"24.08.2015 00:00:00";"D";"";;"a";"a";"n"
&DTYPRAV;"183";18;"Podaná žádost o rozhodnutí spr. org. pro možný záznam práva";"n";"n";"n";"a";"09.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"290";18;"Započetí výkonu zást. práva dle obč. zák.";"n";"n";"n";"a";"12.04.2019 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"82";25;"Změna číslování parcel";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"113";49;"Společná zeď a štít budov podle pozemkové knihy";"n";"n";"a";"n";"21.09.2001 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"36";5;"Věcné břemeno (podle listiny)";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"60";11;"Prozatímní správa";"a";"n";"n";"n";"01.01.1993 00:00:00";"3";"18.08.2015 00:00:00";1;"n";"";""
&DTYPRAV;"64";14;"Právo stavby";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"8";1;"Pohledávka peněžního ústavu";"n";"n";"n";"a";"01.01.1993 00:00:00";"C";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"66";16;"Omezení dispozičních práv";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"85";37;"Zahájeny pozemkové úpravy";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"09.01.2013 00:00:00";;"n";"";""
&DTYPRAV;"173";18;"Pokračování exekuce správou podniku";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"231";87;"Zákaz zatížení";"n";"a";"n";"a";"27.02.2014 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"5";1;"Půjčka od občana";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"9";1;"Pohledávka organizace";"n";"n";"n";"a";"01.01.1993 00:00:00";"C";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"274";75;"Podaná žaloba proti rozhodnutí o opravě chyby";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"273";75;"Podaná úst. stížnost ve věci podle § 23 odst.1 písm.o) kat.z";"n";"n";"n";"a";"01.04.2017 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"268";96;"Nesoulad zobrazení obvodu budovy se skutečným stavem";"n";"n";"n";"a";"24.03.2017 00:00:00";"";"";;"n";"n";"n"
&DTYPRAV;"279";96;"Nesoulad se skutečným stavem - nezapsaná stavba";"n";"n";"n";"a";"24.04.2017 00:00:00";"";"";;"n";"n";"n"
&DTYPRAV;"83";26;"Námitka vůči obnovenému katastrálnímu operátu";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"98";18;"Podán návrh na naříz. výkonu rozh. prodejem nemovitosti";"n";"n";"n";"a";"05.02.2001 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"102";5;"Věcné břemeno užívání bytu podle § 27 zák.č. 72/94 Sb.";"n";"a";"n";"a";"05.02.2001 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"11";1;"Zahájeno konkursní řízení";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"16";1;"Zahájení vyvlastňovacího řízení";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"229";18;"Dražební vyhláška v rámci další činnosti exekutora";"n";"n";"n";"a";"21.02.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"33";3;"Zástavní právo zákonné";"n";"a";"n";"a";"01.06.1999 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"37";5;"Věcné břemeno cesty";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"53";5;"Věcné břemeno ochrany vodního zdroje";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"73";18;"Jiné rozhodnutí, kterým se omezují dispozič.práva vlastníka";"n";"n";"n";"a";"01.06.1999 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"212";18;"Započetí výkonu zástavního práva";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"05.06.2019 00:00:00";;"n";"n";"n"
&DTYPRAV;"218";18;"Předání údaje o nemovitosti do evidence ÚZSVM";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"206";18;"Vlastník pozemku nemá předkupní právo k právu stavby";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"208";18;"Výhrada souhlasu se zatížením práva stavby";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"198";90;"Pacht";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"n";"n";"a"
&DTYPRAV;"217";18;"Dočasná povaha věcného práva na základě zajišťovac. převodu";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"291";18;"Započetí výkonu zást. práva dle zák. o spotř. úvěru";"n";"n";"n";"a";"12.04.2019 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"243";18;"Pokračování výkonu rozhodnutí správou závodu";"n";"n";"n";"a";"28.07.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"12";1;"Pozemky v užívání organizace";"n";"a";"n";"a";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"n";"";""
&DTYPRAV;"2";1;"Omezení převodu nemovitosti (§ 58 zákona č. 40/1964 Sb.)";"n";"a";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";"n"
&DTYPRAV;"48";5;"Věcné břemeno bytu";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"146";18;"Prohlášení konkursu podle insolvenčního zákona";"n";"n";"n";"n";"02.01.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"26";1;"Manžel(ka)";"n";"n";"n";"n";"01.01.1993 00:00:00";"D";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"34";3;"Zástavní právo soudcovské";"n";"a";"n";"a";"01.06.1999 00:00:00";"C";"";;"a";"a";"a"
&DTYPRAV;"46";5;"Věcné břemeno dolování";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"152";18;"Nakládat s částí maj. podst. jen se souhlasem insol. správce";"n";"n";"n";"a";"02.01.2008 00:00:00";"";"24.04.2008 00:00:00";;"a";"a";""
&DTYPRAV;"156";5;"Oprávnění z věcného břemene převzaté z pozemkové knihy";"n";"n";"a";"n";"17.07.2008 00:00:00";"C";"";;"n";"n";""
&DTYPRAV;"89";75;"Poskytnutí stát.stavebního příspěvku na pozemek";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"123";18;"Vyloučeno ze soupisu konkursní podstaty";"n";"n";"n";"a";"13.09.2002 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"176";18;"Nařízení výkonu rozhodnutí správou nemovitosti";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"179";18;"Podán návrh na naříz. výkonu rozh. správou nemovitosti";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"177";18;"Pokračování výkonu rozhodnutí správou podniku";"n";"n";"n";"a";"01.01.2013 00:00:00";"D";"";;"a";"n";""
&DTYPRAV;"39";5;"Věcné břemeno jízdy";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"47";5;"Věcné břemeno chůze a jízdy";"n";"a";"a";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"51";5;"Věcné břemeno požívání";"n";"a";"n";"a";"01.01.1993 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"55";2;"Vlastnictví jednotek";"n";"n";"n";"a";"01.06.1999 00:00:00";"D";"";;"n";"";""
&DTYPRAV;"153";18;"Zapsáno do soupisu majetkové podstaty (zák. č. 182/2006 Sb.)";"n";"n";"n";"a";"02.01.2008 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"77";18;"Podaná žaloba na určení zástavního práva";"n";"a";"n";"a";"01.06.1999 00:00:00";"D";"16.02.2016 00:00:00";;"a";"a";""
&DTYPRAV;"120";5;"Věcné břemeno pro nemovitost z jiného katastrálního území";"n";"n";"n";"a";"01.01.2002 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"138";18;"Zajištění nemovitosti";"n";"n";"n";"a";"23.05.2005 00:00:00";"D";"";;"a";"a";""
&DTYPRAV;"228";18;"Dražební vyhláška v rámci likvidace dědictví";"n";"n";"n";"a";"20.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"252";18;"Podán návrh na zřízení exekutorského zástavního práva";"n";"a";"n";"a";"16.06.2015 00:00:00";"D";"";;"a";"a";"n"
&DTYPRAV;"258";84;"Majetek v podfondu";"a";"n";"n";"n";"14.10.2015 00:00:00";"3";"";;"n";"n";"n"
&DTYPRAV;"114";18;"Ustanovení předběžného správce";"n";"n";"n";"n";"21.11.2001 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"122";5;"Věcné břemeno zřízení zdi";"n";"a";"a";"a";"01.01.2002 00:00:00";"C";"";;"n";"";"a"
&DTYPRAV;"3";1;"Půjčka od ČSTSP";"n";"n";"n";"a";"01.01.1993 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"7";1;"Pohledávka justiční správy";"n";"n";"n";"a";"01.01.1993 00:00:00";"C";"31.12.1999 00:00:00";;"a";"";""
&DTYPRAV;"255";75;"Podaná žaloba na určení odvozeného práva";"n";"a";"n";"a";"25.09.2015 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"135";18;"Nařízení exekuce k nemovitosti";"n";"n";"n";"a";"19.08.2004 00:00:00";"D";"";;"a";"";""
&DTYPRAV;"219";18;"Omezení - poskytnutí podpory z veřejných prostředků";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"190";82;"Právo stavby podle zák. č. 89/2012 Sb.";"n";"a";"n";"a";"07.01.2014 00:00:00";"C";"";;"n";"n";"a"
&DTYPRAV;"201";18;"Dovolání se neúčinnosti právního jednání";"n";"a";"n";"a";"07.01.2014 00:00:00";"D";"";;"a";"n";"n"
&DTYPRAV;"205";18;"Odklad oddělení ze spoluvlastnictví";"n";"n";"n";"a";"07.01.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"188";86;"Výhrada práva zpětného prodeje";"n";"n";"a";"n";"07.01.2014 00:00:00";"B";"";;"a";"n";"a"
&DTYPRAV;"234";85;"Doba trvání svěřenského fondu";"n";"n";"n";"a";"05.05.2014 00:00:00";"D";"";;"n";"n";"n"
&DTYPRAV;"237";87;"Zákaz zcizení a zatížení";"n";"a";"n";"a";"28.05.2014 00:00:00";"C";"";;"a";"n";"a"
&DTYPRAV;"182";18;"Pozemek určen pro realizaci spol. zař.dle zák.č. 139/2002Sb.";"n";"n";"n";"a";"09.01.2013 00:00:00";"D";"";;"a";"n";"")VFK"},
      {"TYPLIS", R"VFK(&BTYPLIS;KOD N8;NAZEV T60;PLATNOST_OD D;POPIS T240;PLATNOST_DO D;DRUHLIST N2
&DTYPLIS;158;"Usnesení zastupitelstva";"08.07.2003 00:00:00";"Usnesení zastupitelstva kraje nebo obce";"";11
&DTYPLIS;174;"Ohlášení vlastníka pozemku-vlastníka stavby";"16.03.2007 00:00:00";"";"26.03.2018 00:00:00";
&DTYPLIS;195;"Výpis z Rejstříku evidovaných právnických osob Min. kultury";"19.03.2009 00:00:00";"Výpis z Rejstříku evidovaných právnických osob Ministerstva kultury";"";
&DTYPLIS;4;"Smlouva o převodu vlastnictví bytu  RIV";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";4
&DTYPLIS;32;"Přídělová listina";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";32
&DTYPLIS;128;"Statut města";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;136;"Žádost pobočky IPB";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;144;"Jednostranné vzdání se zástavního práva";"01.08.2001 00:00:00";"Jednostranné vzdání se zástavního práva";"";50
&DTYPLIS;80;"Usnesení soudu o schválení smíru o vydržení práva k věci";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";80
&DTYPLIS;238;"Jednostranné prohlášení";"16.05.2017 00:00:00";"";"";
&DTYPLIS;244;"Zjišťování průběhu hranic";"01.01.2019 00:00:00";"Elaborát zjišťování průběhu hranic";"";
&DTYPLIS;76;"Osvědčení notáře o prohlášení o nabytí přírůstku věci ...";"01.01.1993 00:00:00";"Osvědčení notáře o prohlášení o nabytí přírůstku věci podle § 135a o.z.  NZ";"31.05.2000 00:00:00";76
&DTYPLIS;223;"Potvrzení insolvenčního správce";"19.06.2014 00:00:00";"";"";
&DTYPLIS;255;"Kopie katastrální mapy se zákresem zjištěných změn";"20.11.2018 00:00:00";"Kopie katastrální mapy se zákresem zjištěných změn";"";
&DTYPLIS;90;"Usnesení soudu o povolení ochranné lhůty v konkursním řízení";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";90
&DTYPLIS;94;"Usnesení soudu o nař.výkonu rozhod.zřízením soudc.zást.práva";"01.01.1993 00:00:00";"Usnesení soudu o nařízení výkonu rozhodnutí zřízením soudcovského zástavního práva";"31.05.2000 00:00:00";94
&DTYPLIS;180;"Ověřená dokumentace skutečného provedení stavby";"16.03.2007 00:00:00";"";"";
&DTYPLIS;184;"Územní souhlas";"16.03.2007 00:00:00";"Územní souhlas podle § 96 zákona č. 183/2006 Sb.";"";
&DTYPLIS;202;"Smlouva o převodu nemovitosti";"21.03.2008 00:00:00";"";"";
&DTYPLIS;6;"Potvrz.stát.notář. o prodeji nemovitosti výkonem rozh. NSN";"01.01.1993 00:00:00";"Potvrzení státního notářství o prodeji nemovitosti výkonem rozhodnutí  NSN";"31.05.2000 00:00:00";6
&DTYPLIS;10;"Hospodářská smlouva";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";10
&DTYPLIS;26;"Smlouva o koupi nemovitosti státem  ze dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";26
&DTYPLIS;249;"Vyložení operátu";"01.01.2019 00:00:00";"Vyložení operátu";"";
&DTYPLIS;250;"Vyhlášení platnosti";"01.01.2019 00:00:00";"Vyhlášení platnosti";"";
&DTYPLIS;157;"Zakladatelská listina";"08.07.2003 00:00:00";"Zakladatelská listina";"";11
&DTYPLIS;127;"Souhlasné prohlášení";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;83;"Usnesení soudu o schválení dohody o narovnání";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";83
&DTYPLIS;52;"Smlouva  V2";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";52
&DTYPLIS;77;"Notářský zápis o dohodě o narovnání  NZ";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";77
&DTYPLIS;29;"Usnesení soudu o příklepu při výkonu rozhod.prodejem nem.";"01.01.1993 00:00:00";"Usnesení soudu o udělení příklepu při výkonu rozhodnutí prodejem nemovitosti";"31.05.2000 00:00:00";29
&DTYPLIS;1;"Smlouva o převodu nemovitosti  RI";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";1
&DTYPLIS;159;"Žádost pozemkového úřadu";"08.09.2003 00:00:00";"Žádost pozemkového úřadu";"";11
&DTYPLIS;179;"Souhlas stavebního úřadu";"16.03.2007 00:00:00";"";"";
&DTYPLIS;201;"Smlouva o převodu jednotky";"21.03.2008 00:00:00";"";"";
&DTYPLIS;153;"Usnesení soudního exekutora";"08.01.2003 00:00:00";"Usnesení soudního exekutora např. o zrušení exekučního příkazu. Nelze zaměňovat s exekučním příkazem!";"";50
&DTYPLIS;67;"Smlouva o změně stanoveného rozsahu SJM  V17";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";67
&DTYPLIS;71;"Usnesení soudu";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";71
&DTYPLIS;196;"Usnesení insolvenčního soudu";"02.01.2008 00:00:00";"Rozhodnutí insolvenčního soudu podle zákona č. 182/2006 Sb.";"";
&DTYPLIS;20;"Rozhodnutí pozemkového úřadu";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";20
&DTYPLIS;148;"Platební rozkaz";"01.01.2002 00:00:00";"Rozhodnutí soudu, kterým se vydává platební rozkaz podle § 172 a násl. o.s.ř.";"";49
&DTYPLIS;101;"Dohoda";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;70;"Notářský zápis  NZ";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";70
&DTYPLIS;235;"Vyrozumění notáře";"04.12.2015 00:00:00";"";"";
&DTYPLIS;2;"Dohoda o zřízení práva osobního užívání  RII";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";2
&DTYPLIS;237;"Návrh";"01.08.2016 00:00:00";"";"";
&DTYPLIS;85;"Usnesení soudu ve věci projednání dědictví  D";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";85
&DTYPLIS;97;"Rozh.pozemkového úřadu o schválení návrhu pozemkové úpravy";"01.01.1993 00:00:00";"Rozhodnutí pozemkového úřadu o schválení návrhu pozemkové úpravy";"31.05.2000 00:00:00";97
&DTYPLIS;103;"Hospodářská smlouva";"17.04.2000 00:00:00";"";"";10
&DTYPLIS;160;"Zpětvzetí návrhu";"08.09.2003 00:00:00";"Kopie zpětvzetí návrhu potvrzená podatelnou soudu. Upřesnění v bližším popisu listiny. Pro výmaz poznámky na návrh toho, v jehož zájmu má být poznámka zrušena.";"";11
&DTYPLIS;168;"Stanovy";"15.09.2006 00:00:00";"Stanovy občanského sdružení, politické strany, družstva apod.";"";11
&DTYPLIS;172;"Oznámení stavebníka stavebnímu úřadu";"16.03.2007 00:00:00";"";"";
&DTYPLIS;259;"Potvrzení a jednostranné právní jednání";"10.06.2019 00:00:00";"Potvrzení a jednostranné právní jednání obsažené společně v jedné vkladové listině";"";
&DTYPLIS;218;"Prohlášení";"21.02.2014 00:00:00";"";"";
&DTYPLIS;173;"Ohlášení stavebníka-vlastníka stavby";"16.03.2007 00:00:00";"";"26.03.2018 00:00:00";
&DTYPLIS;15;"Vlastnické prohlášení";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";15
&DTYPLIS;23;"Velká privatizace - smlouva o převodu ";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";23
&DTYPLIS;35;"Seznam pozemkové knihy";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";35
&DTYPLIS;123;"Rozsudek soudu";"17.04.2000 00:00:00";"";"";14
&DTYPLIS;155;"Žádost o sloučení parcel";"31.03.2003 00:00:00";"Žádost vlastníka nebo jiného oprávněného o sloučení parcel v katastru nemovitostí";"";11
&DTYPLIS;9;"Dohoda o vydání věci podle zákona č. 403/1990 Sb.  RE";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";9
&DTYPLIS;37;"Horní kniha  vložka";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";37
&DTYPLIS;141;"Smlouva (dohoda)";"10.11.2000 00:00:00";"Slouží pouze pro zápis listiny, která obsahuje právní úkon pro který je předepsána dohoda i právní úkon pro který je předepsána smlouva";"";51
&DTYPLIS;149;"Konfiskační výměr";"18.02.2002 00:00:00";"Konfiskační výměr podle konfiskačního dekretu (v bližším popisu doplnit podle jakého zákona)";"";11
&DTYPLIS;183;"Certifikát vydaný autorizovaným inspektorem";"16.03.2007 00:00:00";"";"";
&DTYPLIS;258;"Závěrečná kontrola";"01.01.2019 00:00:00";"Závěrečná kontrola";"";
&DTYPLIS;142;"Zápis";"18.06.2001 00:00:00";"Podle § 19 zákona č.219/2000 Sb.";"";50
&DTYPLIS;114;"Prohlášení vkladatele";"17.04.2000 00:00:00";"";"";55
&DTYPLIS;119;"Rozhodnutí pozemkového úřadu";"17.04.2000 00:00:00";"";"";20
&DTYPLIS;47;"Rozh.soudu o přikázání vlast.práva k neopráv.stavbě za náhr.";"01.01.1993 00:00:00";"Rozhodnutí soudu o přikázání vlastnického práva k neoprávněné stavbě za náhradu";"31.05.2000 00:00:00";47
&DTYPLIS;50;"Jiná listina  ze dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";50
&DTYPLIS;126;"Souhlas orgánu ochrany půdního fondu";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;224;"Projekt";"01.08.2014 00:00:00";"";"";
&DTYPLIS;182;"Veřejnoprávní smlouva";"16.03.2007 00:00:00";"Správní řád";"";
&DTYPLIS;186;"Ohlášení změny stavby před jejím dokončením stavebnímu úřadu";"16.03.2007 00:00:00";"Ohlášení změny stavby před jejím dokončením (§ 118 odst. 4 zákona č. 183/2006) potvrzená podatelnou stavebního úřadu";"";
&DTYPLIS;36;"Železniční kniha  vložka";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";36
&DTYPLIS;120;"Rozhodnutí správce daně";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;152;"Rozhodnutí orgánu státní správy lesů";"29.07.2002 00:00:00";"Rozhodnutí orgánu státní správy lesů (zákon 289/1995 Sb.)";"";11
&DTYPLIS;113;"Pozemková kniha";"17.04.2000 00:00:00";"";"";31
&DTYPLIS;41;"Listina Majetkové, správní a delimitační unie odbor.svazu";"01.01.1993 00:00:00";"Listina Majetkové, správní a delimitační unie odborového svazu";"31.05.2000 00:00:00";41
&DTYPLIS;45;"Odstoupení od smlouvy  ze dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";45
&DTYPLIS;206;"Rozhodčí nález";"14.05.2010 00:00:00";"Rozhodčí nález podle zákona č. 216/1994 Sb.";"";
&DTYPLIS;209;"Nález ústavního soudu";"09.08.2012 00:00:00";"";"";
&DTYPLIS;212;"Žádost";"26.07.2013 00:00:00";"";"";
&DTYPLIS;215;"Prohlášení vlastníka nemovitosti";"17.01.2014 00:00:00";"";"";
&DTYPLIS;86;"Návrh přídělu";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";86
&DTYPLIS;89;"Usnesení soudu o nařízení výkonu rozhod.prodejem nemovitostí";"01.01.1993 00:00:00";"Usnesení soudu o nařízení výkonu rozhodnutí prodejem nemovitostí";"31.05.2000 00:00:00";89
&DTYPLIS;107;"Ohlášení";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;188;"Rozhodnutí pražské správy sociálního zabezpečení";"16.03.2007 00:00:00";"";"";
&DTYPLIS;192;"Platební rozkaz";"02.08.2007 00:00:00";"Platební rozkaz podle § 172 o.s.ř., je podkladem pro zápis zástavního práva podle zákona č. 72/1994 Sb. pouze ve spojení s kopií žaloby vlastníků jednotek-listina 193/522";"";
&DTYPLIS;34;"Rozhodnutí o vyvlastnění";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";34
&DTYPLIS;239;"Cizí rozhodnutí ve věcech dědických";"22.08.2017 00:00:00";"Cizí rozhodnutí ve věcech dědických (§ 79 zákona č. 91/2012 Sb., o mezinárodním právu soukromém)";"";
&DTYPLIS;247;"Výkresy";"01.01.2019 00:00:00";"Výkresy";"";
&DTYPLIS;246;"Rastry a transformace";"01.01.2019 00:00:00";"Rastry a transformace";"";
&DTYPLIS;236;"Evropské dědické osvědčení";"20.07.2016 00:00:00";"Evropské dědické osvědčení (Nařízení Evropského parlamentu a Rady č. 650/2012/EU ze dne 4. července 2012)";"";
&DTYPLIS;189;"Rozhodnutí krajského úřadu";"02.08.2007 00:00:00";"Rozhodnutí krajského úřadu v samosprávné nebo přenesené působnosti";"";
&DTYPLIS;3;"Dohoda o omezení převodu nemovitosti  RIII";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";3
&DTYPLIS;27;"Rozh.správce daně o zříz.zást.práva (§ 72 zák.č.337/92 Sb.)";"01.01.1993 00:00:00";"Rozhodnutí správce daně o zřízení zástavního práva podle § 72 zákona č. 337/92 Sb.";"31.05.2000 00:00:00";27
&DTYPLIS;39;"Smlouva o převodu nemovitosti";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";39
&DTYPLIS;116;"Protokol";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;56;"Dohoda o vydání věci  V6";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";56
&DTYPLIS;133;"Usnesení soudu, schválení smíru";"17.04.2000 00:00:00";"";"";79
&DTYPLIS;145;"Žádost o odstranění zápisu ve zjednodušené evidenci";"01.08.2001 00:00:00";"";"";50
&DTYPLIS;106;"Notářský zápis";"17.04.2000 00:00:00";"";"";70
&DTYPLIS;220;"Jednostranné právní jednání";"28.02.2014 00:00:00";"";"";
&DTYPLIS;122;"Rozhodnutí vodohospodářského orgánu";"17.04.2000 00:00:00";"";"";98
&DTYPLIS;134;"Zemské desky";"17.04.2000 00:00:00";"";"";38
&DTYPLIS;138;"Čestné prohlášení";"10.11.2000 00:00:00";"Čestné prohlášení vlastníka rozestavěné budovy, bytu";"";59
&DTYPLIS;150;"Usnesení státního zástupce";"18.02.2002 00:00:00";"";"";50
&DTYPLIS;54;"Smlouva o převodu bytu a nebytového prostoru  V4";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";54
&DTYPLIS;200;"Nabídka bezpl. odevzdání majetku do vlastnictví Čsl. státu";"21.03.2008 00:00:00";"Nabídka bezplatného odevzdání majetku do vlastnictví Čsl. státu podle vládního nařízení č. 30/1954 Sb. a směrnic ministerstva financí poř. č. 163/1954 Sb. instr.";"";
&DTYPLIS;140;"Prohlášení vlastníka jednotek";"10.11.2000 00:00:00";"";"";59
&DTYPLIS;57;"Dohoda o vypořádání BSM  V7";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";57
&DTYPLIS;65;"Dohoda o vypořádání podílového spoluvlastnictví  V15";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";65
&DTYPLIS;245;"Podrobné měření";"01.01.2019 00:00:00";"Elaborát podrobné měření";"";
&DTYPLIS;227;"Další listiny ve spisu";"19.01.2015 00:00:00";"Pouze pro DMS";"";
&DTYPLIS;229;"Vyrozumění státního zástupce";"17.08.2015 00:00:00";"";"";
&DTYPLIS;257;"Neměřický záznam";"20.11.2018 00:00:00";"Elaborát neměřického záznamu";"";
&DTYPLIS;102;"Dohoda společníků";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;204;"Elektronická podoba dokumentu";"30.10.2009 00:00:00";"Elektronická podoba dokumentu";"";
&DTYPLIS;252;"Technická zpráva";"01.01.2019 00:00:00";"Technická zpráva";"";
&DTYPLIS;232;"Žádost o potvrzení GP";"01.11.2014 00:00:00";"Žádost o potvrzení geometrického plánu";"";
&DTYPLIS;177;"Opatření obecné povahy";"16.03.2007 00:00:00";"";"";
&DTYPLIS;193;"Žaloba vlastníků jednotek";"02.08.2007 00:00:00";"Žaloba podle § 13 odst. 2 nebo § 15 odst. 3 zákona č. 72/1994 Sb.";"";
&DTYPLIS;199;"Rozhodnutí soudu";"02.01.2008 00:00:00";"Rozhodnutí soudu";"";
&DTYPLIS;79;"Usnesení soudu o schválení smíru";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";79
&DTYPLIS;99;"Exekuční příkaz";"01.01.1993 00:00:00";"";"";99
&DTYPLIS;69;"Neurčena";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";50
&DTYPLIS;13;"Smlouva o koupi nemovitosti státem";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";13
&DTYPLIS;17;"Dohoda o zrušení práva osobního užívání";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";17
&DTYPLIS;33;"Výkup nemovitosti";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";33
&DTYPLIS;197;"Reorganizační plán (§ 356 zákona č. 182/2006 Sb.)";"02.01.2008 00:00:00";"Reorganizační plán (§ 356 zákona č. 182/2006 Sb.) (záznam vzniku, změny, zániku práv k majetkové podstatě dlužníka)";"";
&DTYPLIS;203;"Listina o právu postavit stavbu-souhlas vlastníka pozemku";"29.06.2009 00:00:00";"Listina o právu postavit stavbu-souhlas vlastníka pozemku";"";
&DTYPLIS;240;"Sdělení stavebního úřadu";"11.01.2018 00:00:00";"";"";
&DTYPLIS;217;"Vyrozumění Policie České republiky";"20.02.2014 00:00:00";"";"";
&DTYPLIS;146;"Rozhodnutí stavebního úřadu";"21.09.2001 00:00:00";"";"";50
&DTYPLIS;58;"Převod podle zákona č. 92/1991 Sb.  V8";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";58
&DTYPLIS;72;"Rozh.soudu o zrušení a vypořádání podíl.spoluvlastnictví";"01.01.1993 00:00:00";"Rozhodnutí soudu o zrušení a vypořádání podílového spoluvlastnictví";"31.05.2000 00:00:00";72
&DTYPLIS;178;"Potvrzení stavebního úřadu";"16.03.2007 00:00:00";"";"";
&DTYPLIS;16;"Administrativní dohoda";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";16
&DTYPLIS;24;"Velká privatizace - kupní smlouva";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";24
&DTYPLIS;92;"Návrh na vyrovnání podaný u soudu";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";92
&DTYPLIS;96;"Oznámení pozemkového úřadu o zahájení pozemkových úprav";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";96
&DTYPLIS;105;"Návrh přídělu";"17.04.2000 00:00:00";"";"";86
&DTYPLIS;109;"Oznámení";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;251;"Elaborát pozemkových úprav";"01.01.2019 00:00:00";"Elaborát pozemkových úprav";"";
&DTYPLIS;253;"Protokol o výsledku revize";"20.11.2018 00:00:00";"Protokol o výsledku revize";"";
&DTYPLIS;110;"Oznámení pozemkového úřadu";"17.04.2000 00:00:00";"";"";96
&DTYPLIS;198;"Ohlášení insolvenčního správce";"02.01.2008 00:00:00";"Ohlášení insolvenčního správce (podle zákona č. 182/2006 Sb.)";"";
&DTYPLIS;30;"Usnesení soudu  číslo deníku";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";30
&DTYPLIS;260;"Geometrický plán";"01.08.2019 00:00:00";"Geometrický plán do sbírky listin";"";
&DTYPLIS;231;"Záznam podrobného měření změn";"01.11.2014 00:00:00";"Listina se skupinou souborů (náležitostí/příloh) ZPMZ";"";
&DTYPLIS;169;"Výpis z obchodního rejstříku prokazující";"15.09.2006 00:00:00";"";"";11
&DTYPLIS;11;"Rozhodnutí";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";11
&DTYPLIS;31;"Pozemková kniha  vložka";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";31
&DTYPLIS;143;"Územní rozhodnutí";"18.06.2001 00:00:00";"";"";50
&DTYPLIS;95;"Žalobní návrh";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";95
&DTYPLIS;25;"Hospodářská smlouva  ze dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";25
&DTYPLIS;137;"Železniční kniha";"17.04.2000 00:00:00";"";"";36
&DTYPLIS;167;"Elektronický návrh na zápis";"15.09.2006 00:00:00";"";"";
&DTYPLIS;171;"Kolaudační souhlas";"16.03.2007 00:00:00";"";"";
&DTYPLIS;191;"Vyrozumění správce";"02.08.2007 00:00:00";"Vyrozumění správce podniku";"";
&DTYPLIS;62;"Darovací smlouva  V12";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";62
&DTYPLIS;63;"Směnná smlouva  V13";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";63
&DTYPLIS;214;"Úplné znění prohlášení vlastníka";"01.01.2014 00:00:00";"";"";
&DTYPLIS;213;"Potvrzení obce";"01.01.2014 00:00:00";"";"";
&DTYPLIS;261;"Listina o změně svěřenského správce";"10.09.2019 00:00:00";"Listina o změně svěřenského správce";"";
&DTYPLIS;208;"Návrh na opravu chyby v katastrálním operátu";"27.10.2011 00:00:00";"Návrh na opravu chyby v katastrálním operátu doručený vlastníkem nebo jiným oprávněným";"";
&DTYPLIS;166;"Rozhodnutí společníka";"12.08.2005 00:00:00";"Rozhodnutí společníka obchodní společnosti";"";11
&DTYPLIS;88;"Zpětvzetí daru podle § 630 o.z.  ze dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";88
&DTYPLIS;78;"Notářský zápis o dohodě o uznání vlastnického práva  NZ";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";78
&DTYPLIS;156;"Usnesení rady";"30.06.2003 00:00:00";"Usnesení rady obce nebo kraje podle zákona č. 128/2000 Sb. a zákona č. 129/2000 Sb.";"";11
&DTYPLIS;234;"Vyrozumění likvidačního správce";"04.12.2015 00:00:00";"";"";
&DTYPLIS;243;"Podrobné polohové bodové pole";"01.01.2019 00:00:00";"Elaborát podrobného polohového bodové pole";"";
&DTYPLIS;222;"Listina o vlastnictví stroje-souhlas vlastníka nemovitosti";"21.05.2014 00:00:00";"Např. nájemní smlouva, leasingová smlouva, dohoda o tom, že stroj bude spojen s nemovitostí, ale nebude její součástí";"";
&DTYPLIS;176;"Rozhodnutí vyvlastňovacího úřadu";"16.03.2007 00:00:00";"";"";
&DTYPLIS;14;"Rozsudek soudu";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";14
&DTYPLIS;18;"Opatření nadřízeného orgánu";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";18
&DTYPLIS;221;"Statut svěřenského fondu";"26.03.2014 00:00:00";"";"";
&DTYPLIS;233;"Geometrický plán";"07.11.2014 00:00:00";"";"";
&DTYPLIS;242;"Průvodní záznam";"01.01.2019 00:00:00";"Průvodní záznam";"";
&DTYPLIS;219;"Potvrzení insolvenčního správce";"21.02.2014 00:00:00";"";"";
&DTYPLIS;161;"Mezivládní dohoda";"03.10.2003 00:00:00";"Mezivládní majetkoprávní náhradové dohody uzavřené např. s Kanadou, Rakouskem, USA atd.";"";11
&DTYPLIS;165;"Mezistátní smlouva";"30.09.2004 00:00:00";"Mezistátní smlouva uzavřená mezi zúčastněnými státy";"";11
&DTYPLIS;194;"Výpis z obchodního rejstříku prokazující";"19.03.2009 00:00:00";"Výpis z obchodního rejstříku prokazující";"";
&DTYPLIS;7;"Smlouva  RV";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";7
&DTYPLIS;19;"Potvrzení o prodeji dražbou";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";19
&DTYPLIS;147;"Odevzdací listina pozůstalostního soudu";"15.10.2001 00:00:00";"";"";50
&DTYPLIS;40;"Vznik práva ze zákona  zákon č.";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";40
&DTYPLIS;44;"Smlouva  ze dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";44
&DTYPLIS;48;"Rozhodnutí o zrušení společnosti bez likvidace";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";48
&DTYPLIS;64;"Smlouva o věcném předkupním právu  V14";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";64
&DTYPLIS;5;"Rozhodnutí o dědictví  D";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";5
&DTYPLIS;21;"Dohoda o vydání věci podle zákona č. 87/1991 Sb.  REH";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";21
&DTYPLIS;129;"Stavební povolení";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;187;"Rozhodnutí okresní správy sociálního zabezpečení";"16.03.2007 00:00:00";"";"";
&DTYPLIS;115;"Prohlášení vlastníka  budovy";"17.04.2000 00:00:00";"";"";59
&DTYPLIS;55;"Prohlášení vkladatele  V5";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";55
&DTYPLIS;59;"Prohlášení vlastníka budovy  V9";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";59
&DTYPLIS;66;"Dohoda o vypořádání společného jmění manželů  V16";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";66
&DTYPLIS;75;"Osvědčení notáře o prohlášení o nabytí věci zpracováním NZ";"01.01.1993 00:00:00";"Osvědčení notáře o prohlášení o nabytí věci zpracováním podle § 135b o.z.  NZ";"31.05.2000 00:00:00";75
&DTYPLIS;211;"Oznámení Státního pozemkového úřadu";"11.02.2013 00:00:00";"";"";
&DTYPLIS;170;"Usnesení Policie České republiky";"15.09.2006 00:00:00";"";"";11
&DTYPLIS;8;"Smlouva o zástav.právu podle § 129 písm. c) až i) h.z.  dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";8
&DTYPLIS;12;"Dohoda o vypořádání BSM  ze dne";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";12
&DTYPLIS;124;"Smlouva";"17.04.2000 00:00:00";"";"";44
&DTYPLIS;132;"Usnesení soudu";"17.04.2000 00:00:00";"";"";30
&DTYPLIS;117;"Přídělová listina";"17.04.2000 00:00:00";"";"";32
&DTYPLIS;49;"Jiná listina  číslo";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";49
&DTYPLIS;53;"Smlouva o věcném břemeni  V3";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";53
&DTYPLIS;61;"Kupní smlouva  V11";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";61
&DTYPLIS;74;"Osvědčení notáře o prohlášení o vlastnictví věci  NZ";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";74
&DTYPLIS;241;"Projekt";"01.01.2019 00:00:00";"Projekt obnovy operátu";"";
&DTYPLIS;225;"Návrh na vklad";"19.01.2015 00:00:00";"Pouze pro DMS";"";
&DTYPLIS;98;"Rozh.vodohosp.orgánu o ochran.pásmu dle §19 zákona o vodách";"01.01.1993 00:00:00";"Rozhodnutí vodohospodářského orgánu o ochranném pásmu podle §19 zákona o vodách";"31.05.2000 00:00:00";98
&DTYPLIS;22;"Velká privatizace - smlouva o vkladu majetku do společnosti";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";22
&DTYPLIS;248;"Srovnávací sestavení";"01.01.2019 00:00:00";"Srovnávací sestavení";"";
&DTYPLIS;230;"Geometrický plán k potvrzení";"01.11.2014 00:00:00";"Geometrický plán k potvrzení";"";
&DTYPLIS;181;"Ohlášení stavby stavebnímu úřadu";"16.03.2007 00:00:00";"Ohlášení stavby stavebnímu úřadu podle § 105 zákona č. 183/2006 Sb., potvrzená podatelnou stavebního úřadu";"";
&DTYPLIS;135;"Zřizovací listina";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;139;"Zákon";"10.11.2000 00:00:00";"Vznik, změna nebo zánik práva ze zákona v souvislosti s vkladem práva nebo výmazem vkladu práva do katastru";"";40
&DTYPLIS;91;"Usnesení soudu o prohlášení konkursu";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";91
&DTYPLIS;104;"Kolaudační rozhodnutí";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;108;"Opatření";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;73;"Osvědčení notáře o prohlášení  NZ";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";73
&DTYPLIS;500;"Dokument ve sbírce listin";"07.08.2015 00:00:00";"";"17.08.2015 00:00:00";
&DTYPLIS;154;"Uznání práva";"12.02.2003 00:00:00";"Jednostranný, popř. vícestranný akt, který je katastrálnímu úřadu předložen jako podpůrná listina pro zrušení duplicitního zápisu, popř. při opravě chyby v katastru nemovitostí";"";11
&DTYPLIS;111;"Potvrzení";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;118;"Rozhodnutí";"17.04.2000 00:00:00";"";"";11
&DTYPLIS;43;"Změna prohlášení vlastníka budovy";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";43
&DTYPLIS;162;"Návrh scelovacího plánu";"30.03.2004 00:00:00";"Návrh scelovacího plánu, podle kterého je v katastru nemovitostí vedené vlastnictví k pozemkům, ač nebylo scelovací řízení dokončeno";"";49
&DTYPLIS;190;"Vyrozumění soudu";"02.08.2007 00:00:00";"Vyrozumění soudu";"";
&DTYPLIS;28;"Rozh.správce daně o příklepu při výkonu rozh.prodejem nem.";"01.01.1993 00:00:00";"Rozhodnutí správce daně o udělení příklepu při výkonu rozhodnutí prodejem nemovitosti";"31.05.2000 00:00:00";28
&DTYPLIS;84;"Usnesení soudu o schválení dohody o uznání vlastnic.práva";"01.01.1993 00:00:00";"Usnesení soudu o schválení dohody o uznání vlastnického práva";"31.05.2000 00:00:00";84
&DTYPLIS;210;"Rozhodnutí Státního pozemkového úřadu";"01.01.2013 00:00:00";"";"";
&DTYPLIS;226;"Sbírka listin";"19.01.2015 00:00:00";"Pouze pro DMS";"";
&DTYPLIS;216;"Vyrozumění zástavního věřitele";"17.01.2014 00:00:00";"";"";
&DTYPLIS;254;"Přílohy protokolu o výsledku revize";"20.11.2018 00:00:00";"Přílohy protokolu o výsledku revize";"";
&DTYPLIS;256;"Revize názvosloví";"20.11.2018 00:00:00";"Revize názvosloví";"";
&DTYPLIS;81;"Usnesení soudu o schválení smíru o nabytí věci zpracováním";"01.01.1993 00:00:00";"Usnesení soudu o schválení smíru o nabytí věci zpracováním podle § 135b o.z.";"31.05.2000 00:00:00";81
&DTYPLIS;82;"Usnesení soudu o schválení smíru o nabytí přírůstku věci";"01.01.1993 00:00:00";"Usnesení soudu o schválení smíru o nabytí přírůstku věci podle § 135a o.z.";"31.05.2000 00:00:00";82
&DTYPLIS;93;"Usnesení soudu o nařízení předběžného opatření";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";93
&DTYPLIS;164;"Evidence (rejstřík, registr) veřejné správy";"30.09.2004 00:00:00";"Evidence (rejstřík, registr) veřejné správy";"";11
&DTYPLIS;228;"Záznam o provedení zápisu";"15.05.2015 00:00:00";"";"";
&DTYPLIS;185;"Povolení stavebního úřadu";"16.03.2007 00:00:00";"Povol.stav.úřadu dle dříve plat.předpisů,např.dle z.č.280/1949 Sb.,o úz.plán.a výstavbě obcí,a naříz.Vlády ČSR č.93/1950 Sb.,o výstav.obcí,popř.dle z.č.40/1886 čes.z.z.nebo z.č.64/1894 mor.z.z.nebo povol.předčas.užív.stavby";"";
&DTYPLIS;205;"Vyrozumění soudního exekutora";"02.11.2009 00:00:00";"Vyrozumění soudního exekutora";"";
&DTYPLIS;131;"Usnesení členské schůze";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;151;"Rozhodnutí vodoprávního orgánu";"01.06.2002 00:00:00";"Rozhodnutí vodoprávního orgánu podle zákona č.254/2001 Sb.";"";11
&DTYPLIS;87;"Kolaudační rozhodnutí";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";87
&DTYPLIS;112;"Povolení vodohospodářského orgánu";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;60;"Smlouva o výstavbě  V10";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";60
&DTYPLIS;121;"Rozhodnutí valné hromady";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;125;"Smlouva o výstavbě";"17.04.2000 00:00:00";"";"";60
&DTYPLIS;163;"Příkaz k úhradě nákladů exekuce";"30.04.2004 00:00:00";"Příkaz k úhradě nákladů exekuce podle § 88 zákona č. 120/2001 Sb.";"02.11.2009 00:00:00";49
&DTYPLIS;175;"Oznámení vyvlastňovacího úřadu";"16.03.2007 00:00:00";"";"";
&DTYPLIS;207;"Vyrozumění správce daně";"20.01.2011 00:00:00";"Vyrozumění správce daně podle zákona 280/2009 Sb.";"";
&DTYPLIS;38;"Zemské desky";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";38
&DTYPLIS;130;"Úmrtní list";"17.04.2000 00:00:00";"";"";50
&DTYPLIS;42;"Vydržení práva k nemovitosti";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";42
&DTYPLIS;46;"Vrácení daru podle § 629 o.z.";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";46
&DTYPLIS;51;"Smlouva (dohoda)  V1";"01.01.1993 00:00:00";"";"31.05.2000 00:00:00";51)VFK"},
      {"TYPPRE", R"VFK(&BTYPPRE;KOD N8;NAZEV T60;PLATNOST_OD D;POPIS T240;PLATNOST_DO D
&DTYPPRE;81;"Zavedení OMP-V";"30.10.2013 00:00:00";"";""
&DTYPPRE;96;"Nesoulad";"24.03.2017 00:00:00";"";""
&DTYPPRE;4;"Podzástavní právo";"01.01.1993 00:00:00";"";""
&DTYPPRE;8;"Smlouva o výstavbě";"01.01.1993 00:00:00";"";"30.11.2000 00:00:00"
&DTYPPRE;12;"Oprávnění hospodařit s majetkem obce";"01.01.1993 00:00:00";"";""
&DTYPPRE;16;"Omezení dispozičních práv";"01.01.1993 00:00:00";"";""
&DTYPPRE;20;"Změna hranice k.ú.";"01.01.1993 00:00:00";"";""
&DTYPPRE;24;"Označení hranice na náklad vlastníka nebo jiného opráv.";"01.01.1993 00:00:00";"";""
&DTYPPRE;28;"Písemnost týkající se organizace";"01.01.1993 00:00:00";"";""
&DTYPPRE;33;"Podací deník";"01.01.1993 00:00:00";"";""
&DTYPPRE;37;"Pozemkové úpravy";"01.01.1993 00:00:00";"";""
&DTYPPRE;42;"Poskytování údajů z KN";"01.01.1993 00:00:00";"";""
&DTYPPRE;54;"Nepředložil listiny a GP";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;58;"Poškodil katastrální operát";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;62;"Chybí doklad o udělení č.p., č.e.";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;66;"Ostatní";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;45;"Správa nemovitostí ve vlastnictví kraje";"05.02.2001 00:00:00";"";""
&DTYPPRE;48;"Budova ve více katastrálních územích";"21.09.2001 00:00:00";"";""
&DTYPPRE;73;"Poskytnutí informací o výsledcích zeměměřických činností";"11.10.2004 00:00:00";"";""
&DTYPPRE;30;"Obhospodařování majetku v podílovém fondu";"30.06.2008 00:00:00";"";""
&DTYPPRE;97;"Poskytnutí údajů podle čl. 15 GDPR";"25.05.2018 00:00:00";"Potvrzení podle čl. 15 obecného nařízení o ochraně osobních údajů";""
&DTYPPRE;98;"Přebírání údajů ze ZR";"07.11.2020 00:00:00";"";""
&DTYPPRE;3;"Zástavní právo";"01.01.1993 00:00:00";"";""
&DTYPPRE;7;"Prohlášení vlastníka";"01.01.1993 00:00:00";"";"30.11.2000 00:00:00"
&DTYPPRE;11;"Správa nemovitostí ve vlastnictví státu";"01.01.1993 00:00:00";"";"18.08.2015 00:00:00"
&DTYPPRE;15;"Závada - právo stavby";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;19;"Změna jiných údajů KN";"01.01.1993 00:00:00";"";""
&DTYPPRE;23;"Zjišťování průběhu hranic";"01.01.1993 00:00:00";"";""
&DTYPPRE;27;"Porušení pořádku na úseku katastru";"01.01.1993 00:00:00";"";""
&DTYPPRE;32;"Faktura";"01.01.1993 00:00:00";"";""
&DTYPPRE;36;"Potvrzení GP";"01.01.1993 00:00:00";"";""
&DTYPPRE;41;"Zástavní a podzástavní právo";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;53;"Neoznačil vlastnické hranice";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;57;"Neoprávněně změnil údaje katatsru";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;61;"Chybí kolaudační rozhodnutí";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;65;"Migrovaný protokol Z";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;44;"Příslušnost hospodařit s majetkem státu";"05.02.2001 00:00:00";"";""
&DTYPPRE;50;"Interní údržba OS";"23.08.2001 00:00:00";"";""
&DTYPPRE;72;"Vytyčovací náčrt";"11.10.2004 00:00:00";"";""
&DTYPPRE;75;"Upozornění";"24.04.2008 00:00:00";"";""
&DTYPPRE;92;"Založení listiny do sbírky listin";"01.01.2014 00:00:00";"";""
&DTYPPRE;82;"Právo stavby";"07.01.2014 00:00:00";"";""
&DTYPPRE;86;"Výhrada";"07.01.2014 00:00:00";"";""
&DTYPPRE;89;"Nájem";"07.01.2014 00:00:00";"";""
&DTYPPRE;87;"Zákaz zcizení nebo zatížení";"07.01.2014 00:00:00";"";""
&DTYPPRE;85;"Správa svěřenského fondu";"07.01.2014 00:00:00";"";""
&DTYPPRE;91;"Vzdání se práva na náhradu škody na pozemku";"07.01.2014 00:00:00";"";""
&DTYPPRE;83;"Budoucí výměnek";"07.01.2014 00:00:00";"";""
&DTYPPRE;88;"Ujednání o koupi na zkoušku";"07.01.2014 00:00:00";"";""
&DTYPPRE;90;"Pacht";"07.01.2014 00:00:00";"";""
&DTYPPRE;94;"Cenové údaje";"08.11.2014 00:00:00";"";""
&DTYPPRE;84;"Majetek v podfondu";"14.10.2015 00:00:00";"";""
&DTYPPRE;95;"Další údaje";"02.02.2016 00:00:00";"";""
&DTYPPRE;51;"Obhospodařovatel majetku v transformovaném penzijním fondu";"16.08.2018 00:00:00";"";""
&DTYPPRE;2;"Vlastnictví";"01.01.1993 00:00:00";"";""
&DTYPPRE;6;"Předkupní právo";"01.01.1993 00:00:00";"";""
&DTYPPRE;10;"Právo trvalého užívání";"01.01.1993 00:00:00";"";"18.08.2015 00:00:00"
&DTYPPRE;14;"Právo stavby";"01.01.1993 00:00:00";"";""
&DTYPPRE;18;"Poznámka";"01.01.1993 00:00:00";"";""
&DTYPPRE;22;"Revize katastru";"01.01.1993 00:00:00";"";""
&DTYPPRE;26;"Námitka vůči obnovenému katastrálnímu operátu";"01.01.1993 00:00:00";"";""
&DTYPPRE;31;"Utajovaná písemnost";"01.01.1993 00:00:00";"";""
&DTYPPRE;35;"Odeslaná pošta";"01.01.1993 00:00:00";"";""
&DTYPPRE;40;"Obnova řízení správního orgánu";"01.01.1993 00:00:00";"";""
&DTYPPRE;52;"Nedostavil se k jednání";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;56;"Ohlásil nepravdivé údaje";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;60;"Chybí GP";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;64;"Chybí rozhodnutí stavebního úřadu";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;70;"Porušení pořádku na úseku zeměměřictví";"15.03.2000 00:00:00";"";""
&DTYPPRE;47;"Právo hospodařit s majetkem státu";"18.06.2001 00:00:00";"";""
&DTYPPRE;71;"Předání údajů katastru vedených v elektronické podobě";"01.06.2003 00:00:00";"";""
&DTYPPRE;74;"Poskytnutí informací podle zákona č. 106/1999 Sb.";"13.03.2006 00:00:00";"";""
&DTYPPRE;77;"Přehled vlastnictví";"01.03.2009 00:00:00";"";""
&DTYPPRE;79;"Majetkové vyrovnání s církvemi PK";"01.11.2012 00:00:00";"";""
&DTYPPRE;78;"Majetkové vyrovnání s církvemi KN";"01.11.2012 00:00:00";"";""
&DTYPPRE;93;"Služba sledování změn";"01.01.2014 00:00:00";"";""
&DTYPPRE;80;"Interní údržba k. ú.";"24.02.2012 00:00:00";"";""
&DTYPPRE;1;"Převod do nového ISKN I.";"01.01.1993 00:00:00";"";""
&DTYPPRE;5;"Věcné břemeno";"01.01.1993 00:00:00";"";""
&DTYPPRE;9;"Právo hospodaření s majetkem státu";"01.01.1993 00:00:00";"";""
&DTYPPRE;13;"Příslušnost k organizační jednotce";"01.01.1993 00:00:00";"";""
&DTYPPRE;17;"Právo zpětné koupě";"01.01.1993 00:00:00";"";""
&DTYPPRE;21;"Oprava chyby v katastrálním operátu";"01.01.1993 00:00:00";"";""
&DTYPPRE;25;"Obnova operátu";"01.01.1993 00:00:00";"";""
&DTYPPRE;29;"Písemnost informativního charakteru";"01.01.1993 00:00:00";"";""
&DTYPPRE;34;"Podklady pro měření";"01.01.1993 00:00:00";"";""
&DTYPPRE;38;"Záznam pro další řízení";"01.01.1993 00:00:00";"";""
&DTYPPRE;43;"Poskytování údajů z PK";"01.01.1993 00:00:00";"";""
&DTYPPRE;55;"Neohlásil změny v katastru";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;59;"Poškodil nebo přemístil značku";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;63;"Chybí rozhodnutí o ZPF";"01.01.1993 00:00:00";"";"31.12.2000 00:00:00"
&DTYPPRE;67;"Převod do nového ISKN II.";"01.01.1993 00:00:00";"";""
&DTYPPRE;46;"Správa nemovitostí ve vlastnictví obce";"05.02.2001 00:00:00";"";""
&DTYPPRE;49;"Společná zeď a štít budov podle pozemkové knihy";"21.09.2001 00:00:00";"";""
&DTYPPRE;68;"Ostatní opravy dat KN";"01.01.2005 00:00:00";"opravy podle opatření ČÚZK č.j.2055/2001-24 a další nutné opravy";""
&DTYPPRE;76;"Kopie ze sbírky listin";"01.03.2009 00:00:00";"";"")VFK"},
      {"TYPRIZ", R"VFK(&BTYPRIZ;KOD T3;NAZEV T20;POPIS T240;ZPOPLATNENI T1
&DTYPRIZ;"PGP";"Potvrzení GP";"";""
&DTYPRIZ;"V";"Vklad";"";""
&DTYPRIZ;"Z";"Záznam";"";"")VFK"},
      {"TYPUCA", R"VFK(&BTYPUCA;KOD T2;NAZEV T20;POPIS T240)VFK"},
      {"DUL", R"VFK(&BDUL;KOD T3;NAZEV T60;PLATNOST_OD D;PLATNOST_DO D
&DDUL;"152";"o zřízení věcného břemene - bezúplatná";"17.04.2000 00:00:00";""
&DDUL;"911";"vlastníka o vzniku práva k vodnímu dílu";"17.01.2020 00:00:00";""
&DDUL;"185";"o schválení dědické dohody";"17.04.2000 00:00:00";"19.02.2010 00:00:00"
&DDUL;"662";"přechodu práv z PF ČR (§22 bod 3 zák.č.503/2012Sb.)";"01.01.2013 00:00:00";""
&DDUL;"804";"jiná listina";"07.08.2015 00:00:00";"17.08.2015 00:00:00"
&DDUL;"159";"směnná";"17.04.2000 00:00:00";""
&DDUL;"426";"o přísluš.hospodařit s majet.státu (§ 9 zák.č.219/2000 Sb.)";"26.04.2006 00:00:00";""
&DDUL;"251";"vzniku zástavního a předkupního práva (zák.č.95/1999 Sb.)";"18.06.2001 00:00:00";""
&DDUL;"766";"sdělení účastníka";"23.01.2015 00:00:00";""
&DDUL;"169";"o vzniku práva ze zákona";"17.04.2000 00:00:00";""
&DDUL;"780";"protokol o uznání pravosti podpisu";"12.05.2015 00:00:00";""
&DDUL;"140";"o převodu vlastnictví (zák.č.95/1999 Sb.)";"17.04.2000 00:00:00";""
&DDUL;"256";"o využití území";"18.06.2001 00:00:00";""
&DDUL;"250";"o nabytí právní moci rozhodnutí";"18.06.2001 00:00:00";""
&DDUL;"633";"příslušnosti hospodařit s majet. státu(§4 zák.č.503/2012Sb.)";"01.01.2013 00:00:00";""
&DDUL;"52";"o změně způsobu využití";"17.04.2000 00:00:00";""
&DDUL;"667";"o výměně nebo přechodu vlastnických práv v pozemkové úpravě";"09.01.2013 00:00:00";""
&DDUL;"131";"kupní";"17.04.2000 00:00:00";""
&DDUL;"803";"vkladová listina";"07.08.2015 00:00:00";"17.08.2015 00:00:00"
&DDUL;"130";"darovací";"17.04.2000 00:00:00";""
&DDUL;"601";"o vypořádání SJM a o dědictví";"19.02.2010 00:00:00";"")VFK"},
  };
  // Returns a const reference, so callers share the one static list and nothing is copied. The
  // reference stays valid for the whole run. Callers cannot change the list; anyone who needs a
  // changed block must copy it first.
  return blocks;
}

}  // namespace velan::vfkgen
