<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_TW">
<context>
    <name>AssociatedProgram</name>
    <message>
        <source>The operating system is out of memory or resources.</source>
        <translation>作業系統的記憶體或資源不足。</translation>
    </message>
    <message>
        <source>The specified file was not found.</source>
        <translation>找不到指定的檔案。</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>找不到指定的路徑。</translation>
    </message>
    <message>
        <source>The operating system denied access to the specified file.</source>
        <translation>作業系統拒絕存取指定的檔案。</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation.</source>
        <translation>記憶體不足，無法完成這項操作。</translation>
    </message>
    <message>
        <source>The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).</source>
        <translation>執行檔無效（不是 32 位元的 Windows 執行檔，或執行檔的映像有錯誤）。</translation>
    </message>
    <message>
        <source>A sharing violation occurred.</source>
        <translation>發生共用違規。</translation>
    </message>
    <message>
        <source>The filename association is incomplete or invalid.</source>
        <translation>副檔名的關聯不完整或無效。</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because the request timed out.</source>
        <translation>要求逾時，無法完成動態資料交換。</translation>
    </message>
    <message>
        <source>The DDE transaction failed.</source>
        <translation>動態資料交換失敗。</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because other DDE transactions were being processed.</source>
        <translation>其他動態資料交換正在處理中，無法完成這次交換。</translation>
    </message>
    <message>
        <source>There is no application associated with the given filename extension.</source>
        <translation>沒有與這個副檔名關聯的應用程式。</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found.</source>
        <translation>找不到指定的動態連結程式庫。</translation>
    </message>
</context>
<context>
    <name>Big5</name>
    <message>
        <source>The CP950 character set is not available</source>
        <translation>無法使用 CP950 字元集</translation>
    </message>
</context>
<context>
    <name>BitmapDecoding</name>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>點陣圖影像無效</translation>
    </message>
    <message>
        <source>This bitmap file ends early, after %1 bytes, before most of its picture data. Bitmap image is not valid</source>
        <translation>這個點陣圖檔案只有 %1 位元組就結束了，缺少大部分的照片資料。點陣圖影像無效</translation>
    </message>
</context>
<context>
    <name>BitmapMemory</name>
    <message>
        <source>The picture is too large to open: %1 x %2 pixels need more memory than this computer has</source>
        <translation>照片太大，無法開啟：%1 x %2 像素所需的記憶體超過這部電腦所有</translation>
    </message>
    <message>
        <source>Not enough memory for a picture of %1 x %2 pixels</source>
        <translation>記憶體不足，無法容納 %1 x %2 像素的照片</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>只能開啟本機的資料夾或照片：%1</source>
        <translation>只能開啟本機的資料夾或照片：%1</translation>
    </message>
    <message>
        <source>Usage: TAVOPhoto [options] [PATH]
TAVO Photo Viewer: browse a folder&apos;s pictures as thumbnails.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.

Arguments:
  PATH           A folder to open, or a picture (.jpg, .bmp) to view in its
                 folder; a file:// URI is taken as its path. Without PATH the
                 program opens the start folder of its settings. Put -- before
                 a PATH that starts with &apos;-&apos;.
</source>
        <translation>用法：TAVOPhoto [選項] [PATH]
TAVO Photo Viewer：以縮圖瀏覽資料夾裡的照片。

選項：
  -h, --help     顯示這份說明後結束。
  -v, --version  顯示版本後結束。

引數：
  PATH           要開啟的資料夾，或要在所在資料夾中檢視的照片（.jpg、.bmp）；
                 file:// URI 視為它所指的路徑。沒有 PATH 時，開啟設定中的
                 起始資料夾。PATH 以「-」開頭時，請在它前面加上 --。
</translation>
    </message>
    <message>
        <source>no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); start it on a virtual display with: xvfb-run -a TAVOPhoto [PATH]</source>
        <translation>沒有顯示環境（DISPLAY、WAYLAND_DISPLAY 與 QT_QPA_PLATFORM 都未設定）；可以在虛擬的顯示環境啟動：xvfb-run -a TAVOPhoto [PATH]</translation>
    </message>
    <message>
        <source>only the first path is opened; ignored:%1</source>
        <translation>只會開啟第一個路徑，其餘略過：%1</translation>
    </message>
</context>
<context>
    <name>CopyToFolder</name>
    <message>
        <source>Error Message:
	%1
		%2 fails to copy to destination.

</source>
        <translation>錯誤訊息：
	%1
		%2 無法複製到目的地。

</translation>
    </message>
    <message>
        <source>File too large for the FAT file system of the target</source>
        <translation>檔案太大，目標的檔案系統存不下（上限為 4294967295 位元組）</translation>
    </message>
</context>
<context>
    <name>ErrorGuard</name>
    <message>
        <source>Unknown error</source>
        <translation>不明的錯誤</translation>
    </message>
</context>
<context>
    <name>FolderChooser</name>
    <message>
        <source>%1
The folder does not exist. Create it?</source>
        <translation>%1
這個資料夾不存在。要建立嗎？</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是資料夾</translation>
    </message>
    <message>
        <source>Unable to create the folder %1: %2</source>
        <translation>無法建立資料夾 %1：%2</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>不是資料夾</translation>
    </message>
</context>
<context>
    <name>FolderEntries</name>
    <message>
        <source>Cannot open folder &apos;%1&apos;: %2</source>
        <translation>無法開啟資料夾「%1」：%2</translation>
    </message>
</context>
<context>
    <name>FolderPage</name>
    <message>
        <source>Unable to open &apos;%1&apos; directory.
</source>
        <translation>無法開啟「%1」目錄。
</translation>
    </message>
    <message>
        <source>現在瀏覽目錄：</source>
        <translation>現在瀏覽目錄：</translation>
    </message>
</context>
<context>
    <name>Glyphs</name>
    <message>
        <source>數碼照片瀏覽器</source>
        <translation>數碼照片瀏覽器</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Unable to write to %1</source>
        <translation>無法寫入 %1</translation>
    </message>
    <message>
        <source>A setting cannot hold a line break</source>
        <translation>設定值不能含有換行</translation>
    </message>
    <message>
        <source>%1 is not a regular file; it is read as missing</source>
        <translation>%1 不是一般檔案，當作不存在</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes; it is read as missing</source>
        <translation>%1 大於 %2 位元組，當作不存在</translation>
    </message>
</context>
<context>
    <name>JpegErrorText</name>
    <message>
        <source>This file is empty: it holds no picture</source>
        <translation>這個檔案是空的：裡面沒有照片</translation>
    </message>
    <message>
        <source>This file is not a JPEG picture</source>
        <translation>這個檔案不是 JPEG 照片</translation>
    </message>
    <message>
        <source>This file is not a JPEG picture but a %1 picture</source>
        <translation>這個檔案不是 JPEG 照片，而是 %1 照片</translation>
    </message>
    <message>
        <source>There is not enough memory to open this picture</source>
        <translation>記憶體不足，無法開啟這張照片</translation>
    </message>
    <message>
        <source>This JPEG file ends early, after %1 bytes, before its picture data</source>
        <translation>這個 JPEG 檔案只有 %1 位元組就結束了，還沒有照片資料</translation>
    </message>
    <message>
        <source>This JPEG picture is stored in a way this program cannot read</source>
        <translation>這張 JPEG 照片的儲存方式是本程式無法讀取的</translation>
    </message>
    <message>
        <source>This JPEG file is damaged at byte %1</source>
        <translation>這個 JPEG 檔案在第 %1 位元組處損壞</translation>
    </message>
    <message>
        <source>%1. JPEG error #%2</source>
        <translation>%1。JPEG 錯誤 #%2</translation>
    </message>
</context>
<context>
    <name>PageLoader</name>
    <message>
        <source>The web view could not start.</source>
        <translation>網頁檢視無法啟動。</translation>
    </message>
</context>
<context>
    <name>PictureLoading</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>無法開啟檔案 %1</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>.</source>
        <translation>。</translation>
    </message>
</context>
<context>
    <name>SelectionList</name>
    <message>
        <source>檔案名稱</source>
        <translation>檔案名稱</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>所在路徑</source>
        <translation>所在路徑</translation>
    </message>
    <message numerus="yes">
        <source>現選取了 %n 個檔案</source>
        <translation>
            <numerusform>現選取了 %n 個檔案</numerusform>
        </translation>
    </message>
    <message>
        <source>大小： %1</source>
        <translation>大小： %1</translation>
    </message>
</context>
<context>
    <name>SettingsSave</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>「%1」不是有效的整數值</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid %2: it must be at least %3</source>
        <translation>「%1」不是有效的%2：至少必須是 %3</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid %2: it must be at most %3</source>
        <translation>「%1」不是有效的%2：最多只能是 %3</translation>
    </message>
    <message>
        <source>thumbnail width</source>
        <translation>縮圖寬度</translation>
    </message>
    <message>
        <source>thumbnail height</source>
        <translation>縮圖高度</translation>
    </message>
    <message>
        <source>number of pictures per row</source>
        <translation>每行照片數</translation>
    </message>
</context>
<context>
    <name>StartPlace</name>
    <message>
        <source>無法開啟「%1」：%2</source>
        <translation>無法開啟「%1」：%2</translation>
    </message>
    <message>
        <source>不是資料夾，也不是照片（.jpg、.bmp）</source>
        <translation>不是資料夾，也不是照片（.jpg、.bmp）</translation>
    </message>
</context>
<context>
    <name>TCopyForm</name>
    <message>
        <source>照片檔案複製到...</source>
        <translation>照片檔案複製到...</translation>
    </message>
    <message>
        <source>檔案列表</source>
        <translation>檔案列表</translation>
    </message>
    <message>
        <source>指定目錄：</source>
        <translation>指定目錄：</translation>
    </message>
    <message>
        <source>指定目錄</source>
        <translation>指定目錄</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>複製訊息：</source>
        <translation>複製訊息：</translation>
    </message>
    <message>
        <source>複製訊息</source>
        <translation>複製訊息</translation>
    </message>
    <message>
        <source>複製</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <comment>a narrow button</comment>
        <translation>瀏覽</translation>
    </message>
</context>
<context>
    <name>TINIForm</name>
    <message>
        <source>瀏覽器設定</source>
        <translation>瀏覽器設定</translation>
    </message>
    <message>
        <source>TAVO Photo Viewer</source>
        <translation>TAVO Photo Viewer</translation>
    </message>
    <message>
        <source>預設瀏覽的路徑：</source>
        <translation>預設瀏覽的路徑：</translation>
    </message>
    <message>
        <source>縮圖顯示形式設定</source>
        <translation>縮圖顯示形式設定</translation>
    </message>
    <message>
        <source>一行可排多少張照片：</source>
        <translation>一行可排多少張照片：</translation>
    </message>
    <message>
        <source>圖片顯示大小：</source>
        <translation>圖片顯示大小：</translation>
    </message>
    <message>
        <source>像素</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>一行可排多少張照片</source>
        <translation>一行可排多少張照片</translation>
    </message>
    <message>
        <source>圖片顯示寬度（像素）</source>
        <translation>圖片顯示寬度（像素）</translation>
    </message>
    <message>
        <source>圖片顯示高度（像素）</source>
        <translation>圖片顯示高度（像素）</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>儲存設定</source>
        <translation>儲存設定</translation>
    </message>
    <message>
        <source>預設瀏覽的路徑</source>
        <translation>預設瀏覽的路徑</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <translation>瀏覽</translation>
    </message>
    <message>
        <source>瀏覽</source>
        <comment>a narrow button</comment>
        <translation>瀏覽</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>TAVO Photo Viewer  數碼照片瀏覽器 - 發放日期： 2003/10/13</source>
        <translation>TAVO Photo Viewer  數碼照片瀏覽器 - 發放日期： 2003/10/13</translation>
    </message>
    <message>
        <source>TAVO 照片瀏覽器</source>
        <translation>TAVO 照片瀏覽器</translation>
    </message>
    <message>
        <source>磁碟</source>
        <translation>磁碟</translation>
    </message>
    <message>
        <source>照片瀏覽器設定</source>
        <translation>照片瀏覽器設定</translation>
    </message>
    <message>
        <source>資料夾</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>縮圖頁</source>
        <translation>縮圖頁</translation>
    </message>
    <message>
        <source>目前資料夾的照片縮圖；按下名稱檢視照片，勾選方塊加入選取列表</source>
        <translation>目前資料夾的照片縮圖；按下名稱檢視照片，勾選方塊加入選取列表</translation>
    </message>
    <message>
        <source>檔案編輯</source>
        <translation>檔案編輯</translation>
    </message>
    <message>
        <source>放大至可顯示範圍</source>
        <translation>放大至可顯示範圍</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>以 1 比 1 的方法顯示</source>
        <translation>以 1 比 1 的方法顯示</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>以逆時針方向將照片旋轉 90°</source>
        <translation>以逆時針方向將照片旋轉 90°</translation>
    </message>
    <message>
        <source>以順時針方向將照片旋轉 90°</source>
        <translation>以順時針方向將照片旋轉 90°</translation>
    </message>
    <message>
        <source>FileDescript</source>
        <translation>（尚未檢視照片）</translation>
    </message>
    <message>
        <source>照片檢視區</source>
        <translation>照片檢視區</translation>
    </message>
    <message>
        <source>照片</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>目前檢視的照片</source>
        <translation>目前檢視的照片</translation>
    </message>
    <message>
        <source>預覽檢視區</source>
        <translation>預覽檢視區</translation>
    </message>
    <message>
        <source>預覽</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>選取列表中目前項目的照片</source>
        <translation>選取列表中目前項目的照片</translation>
    </message>
    <message>
        <source>複製目前選取列表中的所有檔案</source>
        <translation>複製目前選取列表中的所有檔案</translation>
    </message>
    <message>
        <source>從選取列表中，刪除目前項目，檔案並不影響</source>
        <translation>從選取列表中，刪除目前項目，檔案並不影響</translation>
    </message>
    <message>
        <source>消除選取列表的內容</source>
        <translation>消除選取列表的內容</translation>
    </message>
    <message>
        <source>選取列表</source>
        <translation>選取列表</translation>
    </message>
    <message>
        <source>頁面</source>
        <translation>頁面</translation>
    </message>
    <message>
        <source>縮圖瀏覽</source>
        <translation>縮圖瀏覽</translation>
    </message>
    <message>
        <source>個別瀏覽</source>
        <translation>個別瀏覽</translation>
    </message>
    <message>
        <source>已選取照片</source>
        <translation>已選取照片</translation>
    </message>
</context>
<context>
    <name>tavo::CopyRunReport</name>
    <message>
        <source>%1 copied as %2</source>
        <translation>%1 已複製為 %2</translation>
    </message>
    <message>
        <source>%1 / %2 個檔案，%3 / %4</source>
        <translation>%1 / %2 個檔案，%3 / %4</translation>
    </message>
</context>
<context>
    <name>tavo::DriveComboBox</name>
    <message>
        <source>&apos;%1&apos; is not a mounted volume</source>
        <translation>「%1」不是已掛載的磁碟區</translation>
    </message>
</context>
<context>
    <name>tavo::StringGrid</name>
    <message>
        <source>Grid index out of range</source>
        <translation>表格的索引超出範圍</translation>
    </message>
</context>
<context>
    <name>tavo::TCopyForm</name>
    <message>
        <source>此步驟將會把以下檔案複製到你所指定的目錄裡，請按
下〔瀏覽〕選擇你的目錄。然後按下〔複製〕開始複製
檔案；或按下〔取消〕關閉此視窗。</source>
        <translation>此步驟將會把以下檔案複製到你所指定的目錄裡，請按
下〔瀏覽〕選擇你的目錄。然後按下〔複製〕開始複製
檔案；或按下〔取消〕關閉此視窗。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>資料夾 %1 不存在</translation>
    </message>
    <message numerus="yes">
        <source>目標資料夾中已有 %n 個同名檔案，要全部取代嗎？</source>
        <translation>
            <numerusform>目標資料夾中已有 %n 個同名檔案，要全部取代嗎？</numerusform>
        </translation>
    </message>
    <message>
        <source>全部取代</source>
        <translation>全部取代</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message numerus="yes">
        <source>有 %n 張照片無法複製。</source>
        <translation>
            <numerusform>有 %n 張照片無法複製。</numerusform>
        </translation>
    </message>
    <message>
        <source>複製完成！</source>
        <translation>複製完成！</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened: %2</source>
        <translation>無法開啟資料夾 %1：%2</translation>
    </message>
    <message>
        <source>略過這些</source>
        <translation>略過這些</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 for the copies: %2 more is needed</source>
        <translation>%1 的可用空間不足以存放這些複本：還差 %2</translation>
    </message>
    <message>
        <source>複製已取消：已複製 %1 張照片，共 %2 張。</source>
        <translation>複製已取消：已複製 %1 張照片，共 %2 張。</translation>
    </message>
</context>
<context>
    <name>tavo::TINIForm</name>
    <message>
        <source>設定值已經更新！</source>
        <translation>設定值已經更新！</translation>
    </message>
</context>
<context>
    <name>tavo::TMainForm</name>
    <message>
        <source>所選項目已經在選取列表中。</source>
        <translation>所選項目已經在選取列表中。</translation>
    </message>
    <message>
        <source>Viewer Error: Please check the javascript which state in &apos;C++ function: DriveCombox1Change()&apos;!!</source>
        <translation>瀏覽器錯誤：請檢查「C++ 函式 DriveCombox1Change()」所說的 JavaScript！！</translation>
    </message>
</context>
<context>
    <name>tavo::WebView</name>
    <message>
        <source>無法顯示縮圖頁。</source>
        <translation>無法顯示縮圖頁。</translation>
    </message>
</context>
<context>
    <name>tavo::WindowPlaceKeeper</name>
    <message>
        <source>the window&apos;s place is not kept: %1</source>
        <translation>無法保存視窗的位置：%1</translation>
    </message>
</context>
</TS>
