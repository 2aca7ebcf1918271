object a0: T
object a1: T
object a2: T
object a3: T
object a4: T
object a5: T
object a6: T
object a7: T
object a8: T
object a9: T
object a10: T
object a11: T
object a12: T
object a13: T
object a14: T
object a15: T
object a16: T
object a17: T
object a18: T
object a19: T
object a20: T
object a21: T
object a22: T
object a23: T
object a24: T
object a25: T
object a26: T
object a27: T
object a28: T
object a29: T
object a30: T
object a31: T
object a32: T
object a33: T
object a34: T
object a35: T
object a36: T
object a37: T
object a38: T
object a39: T
object a40: T
object a41: T
object a42: T
object a43: T
object a44: T
object a45: T
object a46: T
object a47: T
object a48: T
object a49: T
object a50: T
object a51: T
object a52: T
object a53: T
object a54: T
object a55: T
object a56: T
object a57: T
object a58: T
object a59: T
object a60: T
object a61: T
object a62: T
object a63: T
object a64: T
object a65: T
object a66: T
object a67: T
object a68: T
object a69: T
object a70: T
object a71: T
object a72: T
object a73: T
object a74: T
object a75: T
object a76: T
object a77: T
object a78: T
object a79: T
object a80: T
object a81: T
object a82: T
object a83: T
object a84: T
object a85: T
object a86: T
object a87: T
object a88: T
object a89: T
object a90: T
object a91: T
object a92: T
object a93: T
object a94: T
object a95: T
object a96: T
object a97: T
object a98: T
object a99: T
object a100: T
object a101: T
object a102: T
object a103: T
object a104: T
object a105: T
object a106: T
object a107: T
object a108: T
object a109: T
object a110: T
object a111: T
object a112: T
object a113: T
object a114: T
object a115: T
object a116: T
object a117: T
object a118: T
object a119: T
object a120: T
object a121: T
object a122: T
object a123: T
object a124: T
object a125: T
object a126: T
object a127: T
object a128: T
object a129: T
object a130: T
object a131: T
object a132: T
object a133: T
object a134: T
object a135: T
object a136: T
object a137: T
object a138: T
object a139: T
object a140: T
object a141: T
object a142: T
object a143: T
object a144: T
object a145: T
object a146: T
object a147: T
object a148: T
object a149: T
object a150: T
object a151: T
object a152: T
object a153: T
object a154: T
object a155: T
object a156: T
object a157: T
object a158: T
object a159: T
object a160: T
object a161: T
object a162: T
object a163: T
object a164: T
object a165: T
object a166: T
object a167: T
object a168: T
object a169: T
object a170: T
object a171: T
object a172: T
object a173: T
object a174: T
object a175: T
object a176: T
object a177: T
object a178: T
object a179: T
object a180: T
object a181: T
object a182: T
object a183: T
object a184: T
object a185: T
object a186: T
object a187: T
object a188: T
object a189: T
object a190: T
object a191: T
object a192: T
object a193: T
object a194: T
object a195: T
object a196: T
object a197: T
object a198: T
object a199: T
object a200: T
object a201: T
object a202: T
object a203: T
object a204: T
object a205: T
object a206: T
object a207: T
object a208: T
object a209: T
object a210: T
object a211: T
object a212: T
object a213: T
object a214: T
object a215: T
object a216: T
object a217: T
object a218: T
object a219: T
object a220: T
object a221: T
object a222: T
object a223: T
object a224: T
object a225: T
object a226: T
object a227: T
object a228: T
object a229: T
object a230: T
object a231: T
object a232: T
object a233: T
object a234: T
object a235: T
object a236: T
object a237: T
object a238: T
object a239: T
object a240: T
object a241: T
object a242: T
object a243: T
object a244: T
object a245: T
object a246: T
object a247: T
object a248: T
object a249: T
object a250: T
object a251: T
object a252: T
object a253: T
object a254: T
object a255: T
object a256: T
object a257: T
object a258: T
object a259: T
object a260: T
object a261: T
object a262: T
object a263: T
object a264: T
object a265: T
object a266: T
object a267: T
object a268: T
object a269: T
object a270: T
object a271: T
object a272: T
object a273: T
object a274: T
object a275: T
object a276: T
object a277: T
object a278: T
object a279: T
object a280: T
object a281: T
object a282: T
object a283: T
object a284: T
object a285: T
object a286: T
object a287: T
object a288: T
object a289: T
object a290: T
object a291: T
object a292: T
object a293: T
object a294: T
object a295: T
object a296: T
object a297: T
object a298: T
object a299: T
object a300: T
object a301: T
object a302: T
object a303: T
object a304: T
object a305: T
object a306: T
object a307: T
object a308: T
object a309: T
object a310: T
object a311: T
object a312: T
object a313: T
object a314: T
object a315: T
object a316: T
object a317: T
object a318: T
object a319: T
object a320: T
object a321: T
object a322: T
object a323: T
object a324: T
object a325: T
object a326: T
object a327: T
object a328: T
object a329: T
object a330: T
object a331: T
object a332: T
object a333: T
object a334: T
object a335: T
object a336: T
object a337: T
object a338: T
object a339: T
object a340: T
object a341: T
object a342: T
object a343: T
object a344: T
object a345: T
object a346: T
object a347: T
object a348: T
object a349: T
object a350: T
object a351: T
object a352: T
object a353: T
object a354: T
object a355: T
object a356: T
object a357: T
object a358: T
object a359: T
object a360: T
object a361: T
object a362: T
object a363: T
object a364: T
object a365: T
object a366: T
object a367: T
object a368: T
object a369: T
object a370: T
object a371: T
object a372: T
object a373: T
object a374: T
object a375: T
object a376: T
object a377: T
object a378: T
object a379: T
object a380: T
object a381: T
object a382: T
object a383: T
object a384: T
object a385: T
object a386: T
object a387: T
object a388: T
object a389: T
object a390: T
object a391: T
object a392: T
object a393: T
object a394: T
object a395: T
object a396: T
object a397: T
object a398: T
object a399: T
object a400: T
object a401: T
object a402: T
object a403: T
object a404: T
object a405: T
object a406: T
object a407: T
object a408: T
object a409: T
object a410: T
object a411: T
object a412: T
object a413: T
object a414: T
object a415: T
object a416: T
object a417: T
object a418: T
object a419: T
object a420: T
object a421: T
object a422: T
object a423: T
object a424: T
object a425: T
object a426: T
object a427: T
object a428: T
object a429: T
object a430: T
object a431: T
object a432: T
object a433: T
object a434: T
object a435: T
object a436: T
object a437: T
object a438: T
object a439: T
object a440: T
object a441: T
object a442: T
object a443: T
object a444: T
object a445: T
object a446: T
object a447: T
object a448: T
object a449: T
object a450: T
object a451: T
object a452: T
object a453: T
object a454: T
object a455: T
object a456: T
object a457: T
object a458: T
object a459: T
object a460: T
object a461: T
object a462: T
object a463: T
object a464: T
object a465: T
object a466: T
object a467: T
object a468: T
object a469: T
object a470: T
object a471: T
object a472: T
object a473: T
object a474: T
object a475: T
object a476: T
object a477: T
object a478: T
object a479: T
object a480: T
object a481: T
object a482: T
object a483: T
object a484: T
object a485: T
object a486: T
object a487: T
object a488: T
object a489: T
object a490: T
object a491: T
object a492: T
object a493: T
object a494: T
object a495: T
object a496: T
object a497: T
object a498: T
object a499: T
object a500: T
object a501: T
object a502: T
object a503: T
object a504: T
object a505: T
object a506: T
object a507: T
object a508: T
object a509: T
object a510: T
object a511: T
object a512: T
object a513: T
object a514: T
object a515: T
object a516: T
object a517: T
object a518: T
object a519: T
object a520: T
object a521: T
object a522: T
object a523: T
object a524: T
object a525: T
object a526: T
object a527: T
object a528: T
object a529: T
object a530: T
object a531: T
object a532: T
object a533: T
object a534: T
object a535: T
object a536: T
object a537: T
object a538: T
object a539: T
object a540: T
object a541: T
object a542: T
object a543: T
object a544: T
object a545: T
object a546: T
object a547: T
object a548: T
object a549: T
object a550: T
object a551: T
object a552: T
object a553: T
object a554: T
object a555: T
object a556: T
object a557: T
object a558: T
object a559: T
object a560: T
object a561: T
object a562: T
object a563: T
object a564: T
object a565: T
object a566: T
object a567: T
object a568: T
object a569: T
object a570: T
object a571: T
object a572: T
object a573: T
object a574: T
object a575: T
object a576: T
object a577: T
object a578: T
object a579: T
object a580: T
object a581: T
object a582: T
object a583: T
object a584: T
object a585: T
object a586: T
object a587: T
object a588: T
object a589: T
object a590: T
object a591: T
object a592: T
object a593: T
object a594: T
object a595: T
object a596: T
object a597: T
object a598: T
object a599: T
object a600: T
object a601: T
object a602: T
object a603: T
object a604: T
object a605: T
object a606: T
object a607: T
object a608: T
object a609: T
object a610: T
object a611: T
object a612: T
object a613: T
object a614: T
object a615: T
object a616: T
object a617: T
object a618: T
object a619: T
object a620: T
object a621: T
object a622: T
object a623: T
object a624: T
object a625: T
object a626: T
object a627: T
object a628: T
object a629: T
object a630: T
object a631: T
object a632: T
object a633: T
object a634: T
object a635: T
object a636: T
object a637: T
object a638: T
object a639: T
object a640: T
object a641: T
object a642: T
object a643: T
object a644: T
object a645: T
object a646: T
object a647: T
object a648: T
object a649: T
object a650: T
object a651: T
object a652: T
object a653: T
object a654: T
object a655: T
object a656: T
object a657: T
object a658: T
object a659: T
object a660: T
object a661: T
object a662: T
object a663: T
object a664: T
object a665: T
object a666: T
object a667: T
object a668: T
object a669: T
object a670: T
object a671: T
object a672: T
object a673: T
object a674: T
object a675: T
object a676: T
object a677: T
object a678: T
object a679: T
object a680: T
object a681: T
object a682: T
object a683: T
object a684: T
object a685: T
object a686: T
object a687: T
object a688: T
object a689: T
object a690: T
object a691: T
object a692: T
object a693: T
object a694: T
object a695: T
object a696: T
object a697: T
object a698: T
object a699: T
object a700: T
object a701: T
object a702: T
object a703: T
object a704: T
object a705: T
object a706: T
object a707: T
object a708: T
object a709: T
object a710: T
object a711: T
object a712: T
object a713: T
object a714: T
object a715: T
object a716: T
object a717: T
object a718: T
object a719: T
object a720: T
object a721: T
object a722: T
object a723: T
object a724: T
object a725: T
object a726: T
object a727: T
object a728: T
object a729: T
object a730: T
object a731: T
object a732: T
object a733: T
object a734: T
object a735: T
object a736: T
object a737: T
object a738: T
object a739: T
object a740: T
object a741: T
object a742: T
object a743: T
object a744: T
object a745: T
object a746: T
object a747: T
object a748: T
object a749: T
object a750: T
object a751: T
object a752: T
object a753: T
object a754: T
object a755: T
object a756: T
object a757: T
object a758: T
object a759: T
object a760: T
object a761: T
object a762: T
object a763: T
object a764: T
object a765: T
object a766: T
object a767: T
object a768: T
object a769: T
object a770: T
object a771: T
object a772: T
object a773: T
object a774: T
object a775: T
object a776: T
object a777: T
object a778: T
object a779: T
object a780: T
object a781: T
object a782: T
object a783: T
object a784: T
object a785: T
object a786: T
object a787: T
object a788: T
object a789: T
object a790: T
object a791: T
object a792: T
object a793: T
object a794: T
object a795: T
object a796: T
object a797: T
object a798: T
object a799: T
object a800: T
object a801: T
object a802: T
object a803: T
object a804: T
object a805: T
object a806: T
object a807: T
object a808: T
object a809: T
object a810: T
object a811: T
object a812: T
object a813: T
object a814: T
object a815: T
object a816: T
object a817: T
object a818: T
object a819: T
object a820: T
object a821: T
object a822: T
object a823: T
object a824: T
object a825: T
object a826: T
object a827: T
object a828: T
object a829: T
object a830: T
object a831: T
object a832: T
object a833: T
object a834: T
object a835: T
object a836: T
object a837: T
object a838: T
object a839: T
object a840: T
object a841: T
object a842: T
object a843: T
object a844: T
object a845: T
object a846: T
object a847: T
object a848: T
object a849: T
object a850: T
object a851: T
object a852: T
object a853: T
object a854: T
object a855: T
object a856: T
object a857: T
object a858: T
object a859: T
object a860: T
object a861: T
object a862: T
object a863: T
object a864: T
object a865: T
object a866: T
object a867: T
object a868: T
object a869: T
object a870: T
object a871: T
object a872: T
object a873: T
object a874: T
object a875: T
object a876: T
object a877: T
object a878: T
object a879: T
object a880: T
object a881: T
object a882: T
object a883: T
object a884: T
object a885: T
object a886: T
object a887: T
object a888: T
object a889: T
object a890: T
object a891: T
object a892: T
object a893: T
object a894: T
object a895: T
object a896: T
object a897: T
object a898: T
object a899: T
object a900: T
object a901: T
object a902: T
object a903: T
object a904: T
object a905: T
object a906: T
object a907: T
object a908: T
object a909: T
object a910: T
object a911: T
object a912: T
object a913: T
object a914: T
object a915: T
object a916: T
object a917: T
object a918: T
object a919: T
object a920: T
object a921: T
object a922: T
object a923: T
object a924: T
object a925: T
object a926: T
object a927: T
object a928: T
object a929: T
object a930: T
object a931: T
object a932: T
object a933: T
object a934: T
object a935: T
object a936: T
object a937: T
object a938: T
object a939: T
object a940: T
object a941: T
object a942: T
object a943: T
object a944: T
object a945: T
object a946: T
object a947: T
object a948: T
object a949: T
object a950: T
object a951: T
object a952: T
object a953: T
object a954: T
object a955: T
object a956: T
object a957: T
object a958: T
object a959: T
object a960: T
object a961: T
object a962: T
object a963: T
object a964: T
object a965: T
object a966: T
object a967: T
object a968: T
object a969: T
object a970: T
object a971: T
object a972: T
object a973: T
object a974: T
object a975: T
object a976: T
object a977: T
object a978: T
object a979: T
object a980: T
object a981: T
object a982: T
object a983: T
object a984: T
object a985: T
object a986: T
object a987: T
object a988: T
object a989: T
object a990: T
object a991: T
object a992: T
object a993: T
object a994: T
object a995: T
object a996: T
object a997: T
object a998: T
object a999: T
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
end
